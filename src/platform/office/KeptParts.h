#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

// The parsed parts of the last package closed unchanged, with the file they were read from and
// each part's checksum and size there. A workbook is opened several times in a row unchanged
// (checked, counted, then filled in): its parts are parsed once.
namespace office::kept {

struct Part {
    std::unique_ptr<pugi::xml_document> doc;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};
using Parts = std::map<std::string, Part>; // by key

// Keeps the parts of the file with this identity in place of those kept before.
void Keep(std::vector<std::int64_t> identity, Parts parts);
// The parts kept from the file with this identity; nothing stays kept either way.
Parts Take(const std::vector<std::int64_t>& identity);
void Forget();

} // namespace office::kept
