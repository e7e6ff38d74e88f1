/*
 * Cuts the text at newlines into paragraphs and, when wrapping, packs each paragraph's words
 * greedily into lines. The lines are views into the caller's text, so that text must outlive them.
 * Empty text gives one empty line, and a newline at the end gives an empty last line.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace tarn {

std::vector<std::string_view> BreakTextLines(std::string_view text, bool wrap, float width,
                                             const LineMeasure& measure) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        if (!wrap || width <= 0 || paragraph.empty()) {
            lines.push_back(paragraph);
        } else {
            std::size_t lineStart = 0;
            while (lineStart < paragraph.size()) {
                std::size_t lineEnd = lineStart;
                std::size_t pos = lineStart;
                while (true) {
                    std::size_t wordEnd = std::min(paragraph.find(' ', pos), paragraph.size());
                    // A line's first word is taken without measuring, so a word wider than width
                    // gets a line to itself and each round moves forward.
                    if (lineEnd != lineStart &&
                        measure(paragraph.substr(lineStart, wordEnd - lineStart)) > width) {
                        break;
                    }
                    lineEnd = wordEnd;
                    if (wordEnd >= paragraph.size())
                        break;
                    pos = wordEnd + 1;
                }
                lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
                // Skips the spaces left at the break, so the next line starts with a word.
                lineStart = lineEnd;
                while (lineStart < paragraph.size() && paragraph[lineStart] == ' ')
                    ++lineStart;
            }
        }
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace tarn
