#pragma once
// The task lines the benchmarks fill big task texts with: a teacher's mix of
// short column sums, differences and products and bracketed expressions (12
// bytes a line on average), only the shortest task there is ("1+2=", 6
// bytes), or long ones (column tasks of seven-digit operands, 18 bytes).
#include <cstdio>
#include <string>

namespace nb::bench {

enum class TaskLines { Mix, Shortest, Long };

// Line i of such a task, its CR LF included.
inline std::string taskLine(unsigned i, TaskLines kind) {
    const unsigned a = 10 + i * 7919 % 9990, b = 2 + i * 104729 % 998;
    char line[64];
    int n = 0;
    switch (kind == TaskLines::Mix ? i % 4 : kind == TaskLines::Shortest ? 4 : 5) {
        case 0: n = std::snprintf(line, sizeof line, "%u+%u=\r\n", a, b); break;
        case 1: n = std::snprintf(line, sizeof line, "%u*%u=\r\n", a % 1000, b % 100); break;
        case 2: n = std::snprintf(line, sizeof line, "%u-%u=\r\n", a, b); break;
        case 3: n = std::snprintf(line, sizeof line, "{[(%u+%u)*%u]-%u}:%u=\r\n", a % 10, b % 10, 4u, 5u, 3u); break;
        case 4: n = std::snprintf(line, sizeof line, "%u+%u=\r\n", 1 + i % 9, 1 + i / 9 % 9); break;
        default: n = std::snprintf(line, sizeof line, "%u+%u=\r\n", 1000000 + a * 811, 1000000 + b * 7717); break;
    }
    return std::string(line, std::size_t(n));
}

// A task of at most `bytes` bytes of such lines.
inline std::string taskText(std::size_t bytes, TaskLines kind) {
    std::string t;
    t.reserve(bytes);
    for (unsigned i = 0;; ++i) {
        const std::string l = taskLine(i, kind);
        if (t.size() + l.size() > bytes) break;
        t += l;
    }
    return t;
}

}  // namespace nb::bench
