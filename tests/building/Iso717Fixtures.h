#pragma once
// The seeded random curves of tools/iso717_reference.py, rated there from the standard's definition
// (one curve per line: 21 band values, then the rating and its terms).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<double>> readIso717Table(const std::string& name)
{
    std::vector<std::vector<double>> rows;
    std::ifstream in(std::string(TAVELO_TEST_DATA) + "/building/" + name);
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
