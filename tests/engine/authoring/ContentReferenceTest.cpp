/*
 * Checks the reference pages generated from the registered types, both for the whole registry and
 * for one type declared here. The reflection block registers Forecast with its fields and
 * operations, and the page text is then compared with what those registrations should give. A
 * change to the page layout has to be matched in the strings expected here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/authoring/ContentReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace reference_test {

enum class Weather { Sunny, Rainy };

class Forecast : public tarn::Component {
public:
    // The initial values show up as the defaults in the expected table, so changing one here
    // changes the page.
    int days = 3;
    Weather weather = Weather::Rainy;
    float wind = 0;
    void Announce() {}
    void Repeat(int) {}
};

}  // namespace reference_test

TARN_REFLECT_ENUM(reference_test::Weather, {"Sunny", reference_test::Weather::Sunny},
                  {"Rainy", reference_test::Weather::Rainy})

TARN_REFLECT(reference_test::Forecast, "TestForecast") {
    using reference_test::Forecast;
    // Each Describe belongs to the type or member named just before it. The weather field and
    // Repeat go without one, to bring out the page's placeholder for a missing description.
    type.Describe("What the weather will be.")
        .Field("days", &Forecast::days)
        .Describe("how many days ahead")
        .Field("weather", &Forecast::weather)
        .Field("wind", &Forecast::wind)
        .Describe("in metres per second")
        .Operation("Announce", &Forecast::Announce)
        .Describe("reads the forecast aloud")
        .Operation("Repeat", &Forecast::Repeat);
}

namespace {

std::string Page(const std::string& file) {
    for (const auto& page : tarn::ContentReferencePages()) {
        if (page.file == file)
            return page.text;
    }
    // With no such page the searches in the empty text find nothing, so a missing page fails its
    // test.
    return {};
}

TEST(ContentReferenceTest, EveryRegisteredTypeHasASectionOnItsAreasPageAndALineInTheIndex) {
    const std::string index = Page("index.md");
    for (const tarn::TypeInfo* type : tarn::TypeRegistry::Instance().All()) {
        const std::string page = type->area + ".md";
        EXPECT_NE(Page(page).find("<a id=\"" + type->name + "\"></a>\n\n## " + type->name + "\n"),
                  std::string::npos)
            << type->name << " on " << page;
        EXPECT_NE(index.find("| [" + type->name + "](" + page + "#" + type->name + ") |"), std::string::npos)
            << type->name;
    }
}

TEST(ContentReferenceTest, ATypesSectionShowsItsFieldsWithDefaultsAndItsOperations) {
    const std::string page = Page("other.md");
    const std::size_t start = page.find("<a id=\"TestForecast\"></a>");
    ASSERT_NE(start, std::string::npos);
    // The section runs up to the next type's anchor, or to the end of the page if it is the last
    // one.
    const std::size_t end = page.find("<a id=", start + 1);
    EXPECT_EQ(page.substr(start, end == std::string::npos ? std::string::npos : end - start),
              "<a id=\"TestForecast\"></a>\n\n"
              "## TestForecast\n\n"
              "A component. C++: `reference_test::Forecast`.\n\n"
              "What the weather will be.\n\n"
              "| field | kind | default | description |\n"
              "|---|---|---|---|\n"
              "| `days` | an integer | `3` | how many days ahead |\n"
              "| `weather` | one of Sunny, Rainy | `\"Rainy\"` | *(not described yet)* |\n"
              "| `wind` | a number | `0.0` | in metres per second |\n\n"
              "| operation | arguments | description |\n"
              "|---|---|---|\n"
              "| `Announce` | none | reads the forecast aloud |\n"
              "| `Repeat` | int (as \"arg\", or passed by the list) | *(not described yet)* |\n\n");
}

}  // namespace
