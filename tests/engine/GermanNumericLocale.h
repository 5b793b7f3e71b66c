#pragma once
// Switches the process's numbers to a decimal comma for one scope, as Qt's start-up does on a
// German desktop; active() is false where the machine has no such locale.
#include <clocale>
#include <string>

class GermanNumericLocale {
public:
    GermanNumericLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name)) {
                active_ = true;
                break;
            }
    }
    ~GermanNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    GermanNumericLocale(const GermanNumericLocale&) = delete;
    GermanNumericLocale& operator=(const GermanNumericLocale&) = delete;
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};
