// A file's bytes written and read without the file store under test, and
// the outcome of a call to it as its error message.
#pragma once

#include "roster/Errors.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace test {

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the I/O error `call` throws, or "ok".
inline std::string Outcome(const std::function<void()>& call)
{
    try {
        call();
        return "ok";
    } catch (const roster::EInOutError& e) {
        return e.what();
    }
}

} // namespace test
