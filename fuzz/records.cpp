// The record reader: the texts that the host sends (or that a record of ours was written to)
// read as every record of the bridge. A record that was read writes a text that reads back to
// the same record. The object reader that every format shares reads the same text under each
// of its member needs and keeps to its policy.
#include <string>

#include "FuzzSupport.h"
#include "Scripts/AOT/bean/AotToHotUpdateBean.h"
#include "Scripts/AOT/bean/AppVersionModeBean.h"
#include "Scripts/AOT/bean/DownLoadBean.h"
#include "Scripts/AOT/bean/PatchModeBasenInfo.h"
#include "Scripts/AOT/bean/PatchNativeToUnityData.h"
#include "Scripts/AOT/bean/ResourceImporterBean.h"
#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"
#include "Scripts/AOT/bean/patchUntiyToNative.h"
#include "platform/json/ObjectReader.h"

namespace {

template <class Record>
void ReadAndWrite(std::string_view text) {
    std::optional<Record> record;
    fuzz::Expect([&] { record = Record::CreateFromJSON(text); });
    if (!record) return;
    const std::string written = record->SaveToString();
    std::optional<Record> again;
    try {
        again = Record::CreateFromJSON(written);
    } catch (const platform::Exception& e) {
        fuzz::Finding(std::string("a written record does not read back: ") + e.what());
    }
    fuzz::Check(again.has_value(), "a written record reads as no record");
    fuzz::Check(again->SaveToString() == written, "a record changes on its way through its text");
}

void ReadEveryMember(std::string_view text) {
    using platform::json::Need;
    platform::json::TextError error;
    auto parsed = platform::json::ParsedText::Parse(text, error);
    fuzz::Check(parsed.has_value() || !error.reason.empty(), "a refused text without a reason");
    if (!parsed || !parsed->Root().IsObject()) return;
    const auto root = parsed->Root();
    for (Need need : {Need::Optional, Need::Checked, Need::Required}) {
        platform::json::ObjectReader reader(root, {}, [](const std::string&) {});
        for (std::size_t i = 0; i < root.Size(); ++i) {
            const std::string name(root.MemberName(i));
            fuzz::Check(platform::json::IsValidUtf8(name), "a member name that is not UTF-8");
            if (reader.WasRead(i)) continue;
            try {
                auto value = reader.Text(name, need);
                fuzz::Check(need != Need::Required || value.has_value(), "a required member read as nothing");
                if (value) fuzz::Check(platform::json::IsValidUtf8(*value), "a text that is not UTF-8");
            } catch (const platform::json::MemberException&) {
                fuzz::Check(need != Need::Optional, "an optional member refused the text");
            }
        }
        // A refusal stops a read where it is; an optional read always sees every member.
        if (need == Need::Optional) fuzz::Check(reader.Unread().empty(), "a member read is still unread");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    const std::string_view text = fuzz::Text(data, size);
    ReadEveryMember(text);
    ReadAndWrite<AOT::bean::PatchNativeToUnityData>(text);
    ReadAndWrite<AOT::bean::AppVersionModeBean>(text);
    ReadAndWrite<AOT::bean::PatchModeBasenInfo>(text);
    ReadAndWrite<AOT::bean::DownLoadBean>(text);
    ReadAndWrite<AOT::bean::ResourceImporterBean>(text);
    ReadAndWrite<AOT::bean::patchUntiyToNative>(text);
    ReadAndWrite<AOT::bean::patchUnitySnoLogMessage>(text);
    ReadAndWrite<AOT::bean::AotToHotUpdateBean>(text);
    return 0;
}
