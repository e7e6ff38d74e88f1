/*
 * Parses JSON while tracking the parser's place in the document, so that a fault found midway can
 * carry a JSON pointer. The library's callback keeps a stack of frames, one for each container
 * still open, and the pointer is read off that stack only when a repeated key is met. Errors that
 * stop the parse arrive as exceptions and become a fault with a line and column where the byte is
 * known.
 */
#include "engine/content/JsonText.h"

#include <set>

#include <nlohmann/json.hpp>

namespace tarn {

using json = nlohmann::json;

// Escapes in a single pass, so the "~" that an escape adds is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string EscapePointerToken(const std::string& token) {
    std::string out;
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

namespace {

// Where the parser is: one entry per open object or array, with the position of its current child.
struct Frame {
    bool array = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> keys;
};

}  // namespace

// True does not mean free of faults: a repeated key is appended to `errors` and parsing goes on,
// so callers must look there too.
bool ParseJsonText(std::string_view text, const std::string& file, json& out, ContentErrors& errors) {
    std::vector<Frame> stack;
    auto pointer = [&] {
        std::string at;
        for (const Frame& frame : stack)
            at += "/" + (frame.array ? std::to_string(frame.index) : EscapePointerToken(frame.key));
        return at;
    };
    // Only arrays count their children; an object's position is replaced when its next key
    // arrives.
    auto childDone = [&] {
        if (!stack.empty() && stack.back().array)
            ++stack.back().index;
    };
    json::parser_callback_t track = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                stack.push_back({});
                break;
            case json::parse_event_t::array_start: {
                Frame array;
                array.array = true;
                stack.push_back(std::move(array));
                break;
            }
            case json::parse_event_t::key:
                if (!stack.empty()) {
                    Frame& frame = stack.back();
                    frame.key = parsed.get<std::string>();
                    // The key is stored in the frame first, so the pointer ends in the repeated
                    // key: a second "b" in {"roots": [{}, {"b": 1, "b": 2}]} is reported at
                    // "/roots/1/b".
                    if (!frame.keys.insert(frame.key).second) {
                        errors.push_back({file, pointer(),
                                          "the key '" + frame.key +
                                              "' is written twice in one object; only the last would count"});
                    }
                }
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!stack.empty())
                    stack.pop_back();
                // After the pop the top frame is the parent, whose child has just ended.
                childDone();
                break;
            case json::parse_event_t::value:
                childDone();
                break;
        }
        return true;
    };
    try {
        out = json::parse(text.begin(), text.end(), track);
    } catch (const json::exception& error) {
        // A syntax error knows its byte; a number too large for a double does not.
        int line = 0, column = 0;
        if (const auto* syntax = dynamic_cast<const json::parse_error*>(&error)) {
            line = column = 1;
            for (std::size_t i = 0; i + 1 < syntax->byte && i < text.size(); ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
        }
        // Drops the library's prefix where a known phrase is found; otherwise the whole message is
        // kept.
        std::string message = error.what();
        std::size_t detail = message.find("syntax error");
        if (detail == std::string::npos)
            detail = message.find("number overflow");
        errors.push_back(
            {file, "", detail == std::string::npos ? message : message.substr(detail), line, column});
        out = nullptr;
        return false;
    }
    return true;
}

}  // namespace tarn
