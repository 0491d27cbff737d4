#pragma once

#include <QString>

namespace ZelvoText {

// What Zelvo is: the help window shows it after its question, the luck-text
// window at the top of its explanation.
inline QString explanation()
{
    return QStringLiteral(
        "Our world is composed of numbers. We do not understand probability, and chance fully "
        "yet but we are getting closer daily. However a link lurks between words, people, "
        "objects and the generation of numbers. In a recent case in the USA a citizen used the "
        "Bible to generate lotto numbers which surprisingly won him $30 MILLION. This program "
        "offers a unique feature which allows you to add text of names, numbers, words, etc... "
        "and this programt will use the text to specially generate your lotto numbers. So go "
        "through the bible and find words, add your kids names, and birthdays, add anything "
        "you think will give you good luck and it just might improve your odds of winning.");
}

} // namespace ZelvoText
