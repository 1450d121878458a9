// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <utility>
#include <vector>

// The texts that code sets (menus, tool tips, labels made outside the form), set once more when
// the language changes. Each function sets some texts through tr(); it runs when added and again
// on every retranslate().
class Retranslation
{
public:
    void add(std::function<void()> setTexts)
    {
        setTexts();
        functions.push_back(std::move(setTexts));
    }

    void retranslate() const
    {
        for (const auto &setTexts : functions)
            setTexts();
    }

private:
    std::vector<std::function<void()>> functions;
};
