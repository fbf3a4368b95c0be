#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objects/core/abstract.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/type_key.h"

// INI text of a type's key rows for the corpus makers: each key with a value
// of its form.
namespace TypeKeyText {

inline const char* Value_Of(TypeKeyForm form)
{
    switch (form) {
    case TypeKeyForm::INTEGER:
        return "$1F";
    case TypeKeyForm::TRUTH:
        return "yes";
    case TypeKeyForm::COLOR:
        return "1,2,3";
    case TypeKeyForm::TYPE:
        return "OTHER";
    case TypeKeyForm::NAME:
        return "ART";
    case TypeKeyForm::SOUND:
        return "BOOM";
    case TypeKeyForm::ARMOR:
        return "heavy";
    case TypeKeyForm::LAYER:
        return "air";
    case TypeKeyForm::INTEGER_PAIR:
        return "15,30";
    case TypeKeyForm::COLOR_SCHEME:
        return "Red";
    case TypeKeyForm::COORDINATE:
        return "10,-20,300";
    case TypeKeyForm::INTEGER_LIST:
        return "1,$10,-3";
    case TypeKeyForm::PREREQUISITE_LIST:
        return "POWER,OTHER,none";
    case TypeKeyForm::ANGLE:
        return "-1";
    case TypeKeyForm::CLASS_ID:
        return "{4A582741-9839-11D1-B709-00A024DDAFD1}";
    case TypeKeyForm::CHOICE:
        return "Subterannean";
    case TypeKeyForm::COUNTRY_SET:
        return "Red,nowhere";
    case TypeKeyForm::ABILITY_LIST:
        return "FASTER, crusher,NOSUCH";
    case TypeKeyForm::TYPE_LIST:
        return "A,,B, OTHER";
    default:
        return "1.5%";
    }
}

// The rows under the section name, each with a value of its form.
inline std::string Section(const char* name, std::span<const TypeKey> keys)
{
    std::string text = std::string("[") + name + "]\n";
    for (const TypeKey& key : keys) {
        text += std::string(key.Key) + "=" + Value_Of(key.Form) + "\n";
    }
    return text;
}

// A seed of a Load target: the selector byte, then the type's saved record.
inline std::vector<uint8_t> Record(uint8_t selector, AbstractClass& type)
{
    SwizzleManager.Start_Save();
    MemoryStream* stream = MemoryStream::Create();
    type.Save(stream, 1);
    const std::vector<uint8_t>& saved = stream->Bytes();
    std::vector<uint8_t> bytes(saved.size() + 1);
    bytes[0] = selector;
    std::copy(saved.begin(), saved.end(), bytes.begin() + 1);
    stream->Release();
    return bytes;
}

}  // namespace TypeKeyText
