// The two ways money is written: the full amount with thousands commas, and the short K/M form.
#pragma once

#include <string>

/// n with a comma before every group of three digits: 1234567 -> "1,234,567". Negative amounts keep
/// their sign in front ("-1,000").
std::string getStandardNumber(long n);
/// Short money text: 950 -> "$950", 1500 -> "$1.5K", 2500000 -> "$2.5M" (exactly 1000 stays "$1000").
std::string getMoneyStr(int v);
