// A printer of expression trees for the tests: operators as "(left op right)", prefix
// operators and groups as "(op right)", literals as their text, so that a test can compare the
// shape of a whole tree in one string.
#pragma once

#include <string>

class RyExpression;

std::string PrintTree(const RyExpression *node);
