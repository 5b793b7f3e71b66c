#pragma once
// Reading the reference tables under tests/data/rat/ (one row of numbers per line).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<double>> readRatTable(const std::string& name)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/rat/" + name);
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
