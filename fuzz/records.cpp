// The record reader: the texts that the host sends (or that a record of ours was written to)
// read as every record of the bridge. A record that was read writes a text that reads back to
// the same record.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    const std::string_view text = fuzz::Text(data, size);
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
