/*
 * Checks the hint DidYouMean adds to a message about an unknown name: close choices are offered in
 * quotes and joined by "or", an exact match is left out, and with nothing close the hint is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Suggest.h"

using namespace eng;

namespace {

TEST(SuggestTest, OffersCloseNamesButNeverTheNameItself) {
  struct Case {
    const char* wanted;
    std::vector<std::string> choices;
    const char* offered;
  };
  const Case cases[] = {
      {"_sped", {"_speed", "_label"}, " (did you mean '_speed'?)"},
      {"calm", {"Calm", "Angry"}, " (did you mean 'Calm'?)"},  // case differs: a real suggestion
      {"templates/car.json", {"templates/car.json"}, ""},
      {"gate", {"gate", "gate1", "gates"}, " (did you mean 'gate1' or 'gates'?)"},
      {"runner", {"bolt", "rusty"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DidYouMean(c.wanted, c.choices), c.offered) << c.wanted;
}

}  // namespace
