// Writes seed inputs for the session's fuzz targets:
//   make_session_corpus <corpus folder>
// fills <corpus folder>/session_settings_fuzz/ with settings files: one
// whole file as the writer lays it out, phone-book lines short, long, in
// both name forms and with empty fields, and [SyncBug] values. The first
// byte of each seed says whether a recording plays back (1) or not (0).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"

namespace {

std::vector<std::string> Settings_Files()
{
    return {
        std::string("0") +
            "[MultiPlayer]\r\nPhoneIndex=1\r\nKXNLimitResolution=yes\r\nLastNickSlot=2\r\n"
            "Handle=50,69,6C,6F,74\r\nColor=7\r\nColorEx=-1\r\nSide=<random>\r\nSideEx=-2\r\nGameMode=7\r\n"
            "KXNTaunts=no\r\nLANTaunts=yes\r\n\r\n"
            "[Skirmish]\r\nGameMode=1\r\nScenIndex=3\r\nGameSpeed=2\r\nCredits=5000\r\nUnitCount=4\r\n"
            "ShortGame=yes\r\nSuperWeaponsAllowed=no\r\nBuildOffAlly=yes\r\nMCVRepacks=no\r\nCratesAppear=yes\r\n"
            "Slot01=6,-2,-2\r\nSlot02=1,0,3\r\nSlot07=2\r\n\r\n"
            "[SerialDefaults]\r\nCallWaitString=*70\r\nCallWaitStringIndex=3\r\nInitStringIndex=0\r\n"
            "DialMethod=P\r\nBaud=19200\r\nIRQ=3\r\nPort=2F8h\r\nCompression=1\r\nErrorCorrection=0\r\n"
            "ModemName=Line Modem\r\n\r\n"
            "[InitStrings]\r\n000=ATZ\r\n001=AT&F\r\n\r\n"
            "[PhoneBook]\r\n002=||3e8|3|9600|0|0|T|-1|0|\r\n"
            "001=0041,004E,|555 0100|2f8|3|19200|1|0|P|0|2|*71\r\n000=bob|x1\r\n",
        std::string("1") +
            "[SyncBug]\nFrame=120\nType=infantry\nTarget=$0F000012\nCell=3,4\nPrintCRC=300\n"
            "[SerialDefaults]\nBaud=0\nPort=zzh\n",
        std::string("0") + "[PhoneBook]\n000=|||||||||||||||\n001=" + std::string(300, 'A') + "|" +
            std::string(40, '9') + "|fffffffff|-1|x|||p|99999999999|-7|" + std::string(30, '*') + "\n"
            "002=0041,0000,|1\n003=FFFF,D800,|2\n004=0041,004\n",
        std::string("0") + "[InitStrings]\nx=" + std::string(80, 'a') + "\ny=\n[MultiPlayer]\nHandle=" +
            std::string(60, 'F') + ",41\nSide=\nGameMode=-1\n",
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_session_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_session_corpus");
    maker.Save_Texts(folder, "session_settings_fuzz", Settings_Files());
    return maker.Status();
}
