// The tips a new TipOfTheDay file starts with: a few words each on using Travoken, numbered
// from 1. Users add their own after them.
#pragma once

#include <string_view>
#include <vector>

namespace rt {
class ThreadContext;
}

namespace app {

const std::vector<std::string_view>& starterTips();

// Adds the starter tips to the thread's open TipOfTheDay file and leaves its record buffer as
// it was; a tip that cannot be added is left out without a word, as the file works without.
void addStarterTips(rt::ThreadContext& context);

}  // namespace app
