#pragma once
// The reference tables under tests/data/: one row of numbers per line, blank lines skipped.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<double>> readNumberRows(const std::string& pathUnderData)
{
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/" + pathUnderData);
    EXPECT_TRUE(in.good()) << "missing reference table " << pathUnderData;
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::vector<double> row;
        double v;
        while (s >> v)
            row.push_back(v);
        if (!row.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}
