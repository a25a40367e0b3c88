/*
 * Sets up a PostScript printer in the spooler and reads its finished jobs back. InstallTestPrinter
 * drives the set-up in a fixed order: the PPD file and the driver, then the printer that names
 * that driver, then the default-printer setting, then the paper. A printer, a default or a paper
 * that is already as wanted is left alone, so the call can be repeated before each test.
 * ReadPrintedJob depends on none of this and works from a path alone.
 */
#include "tests/support/test_printer.h"

#include <winspool.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace test_support {

namespace {

// Names both the printer and its driver: AddOurPrinter refers to the driver by this string. kPpd
// repeats it as literal text, so a rename has to touch both.
const char kPrinterName[] = "Leilao Test PostScript";
const char kPpdFileName[] = "leilao_test.ppd";

// A4 and Letter at 300 dpi, a quarter inch less three points of imageable
// margin on every side (18 points, 75 device pixels).
const char kPpd[] = "*PPD-Adobe: \"4.3\"\n"
                    "*FormatVersion: \"4.3\"\n"
                    "*FileVersion: \"1.0\"\n"
                    "*LanguageVersion: English\n"
                    "*LanguageEncoding: ISOLatin1\n"
                    "*PCFileName: \"LEILAOTS.PPD\"\n"
                    "*Manufacturer: \"Leilao\"\n"
                    "*Product: \"(Leilao Test PostScript)\"\n"
                    "*ModelName: \"Leilao Test PostScript\"\n"
                    "*ShortNickName: \"Leilao Test PostScript\"\n"
                    "*NickName: \"Leilao Test PostScript\"\n"
                    "*PSVersion: \"(3010.000) 0\"\n"
                    "*LanguageLevel: \"3\"\n"
                    "*ColorDevice: True\n"
                    "*DefaultColorSpace: RGB\n"
                    "*FileSystem: False\n"
                    "*Throughput: \"1\"\n"
                    "*TTRasterizer: Type42\n"
                    "*DefaultResolution: 300dpi\n"
                    "*OpenUI *PageSize: PickOne\n"
                    "*OrderDependency: 10 AnySetup *PageSize\n"
                    "*DefaultPageSize: A4\n"
                    "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
                    "*PageSize Letter/Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
                    "*CloseUI: *PageSize\n"
                    "*OpenUI *PageRegion: PickOne\n"
                    "*OrderDependency: 10 AnySetup *PageRegion\n"
                    "*DefaultPageRegion: A4\n"
                    "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
                    "*PageRegion Letter/Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
                    "*CloseUI: *PageRegion\n"
                    "*DefaultImageableArea: A4\n"
                    "*ImageableArea A4/A4: \"18 18 577 824\"\n"
                    "*ImageableArea Letter/Letter: \"18 18 594 774\"\n"
                    "*DefaultPaperDimension: A4\n"
                    "*PaperDimension A4/A4: \"595 842\"\n"
                    "*PaperDimension Letter/Letter: \"612 792\"\n"
                    "*DefaultFont: Courier\n"
                    "*Font Courier: Standard \"(002.004S)\" Standard ROM\n"
                    "*Font Helvetica: Standard \"(001.006S)\" Standard ROM\n"
                    "*Font Times-Roman: Standard \"(001.007S)\" Standard ROM\n";

// Opening the printer by name is the test for its presence; the handle is closed again at once.
bool HasPrinter()
{
    HANDLE hPrinter = nullptr;
    // OpenPrinterA takes a non-const string, hence the copy; sizeof counts the terminating NUL, so
    // the copy is terminated too.
    char szName[sizeof kPrinterName];
    std::memcpy(szName, kPrinterName, sizeof szName);
    if (!::OpenPrinterA(szName, &hPrinter, nullptr))
        return false;
    ::ClosePrinter(hPrinter);
    return true;
}

// Also false when there is no default printer at all, because the query itself then fails.
bool IsDefault()
{
    char szDefault[MAX_PATH] = {};
    DWORD cch = MAX_PATH;
    return ::GetDefaultPrinterA(szDefault, &cch) && std::strcmp(szDefault, kPrinterName) == 0;
}

// An empty string means the spooler could not name the folder; InstallDriver takes that as
// failure.
std::string DriverFolder()
{
    char szDir[MAX_PATH] = {};
    DWORD cb = 0;
    if (!::GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szDir), sizeof szDir, &cb))
        return std::string();
    return szDir;
}

bool InstallDriver()
{
    const std::string strFolder = DriverFolder();
    if (strFolder.empty())
        return false;
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
    // The inner block closes the stream, so the PPD is on disk before the driver registration
    // refers to it.
    const std::string strPpd = strFolder + "\\" + kPpdFileName;
    {
        std::ofstream out(strPpd, std::ios::binary | std::ios::trunc);
        out << kPpd;
        if (!out)
            return false;
    }
    // The DRIVER_INFO_3A fields are non-const pointers, so each string lives in a writable,
    // NUL-terminated vector that must outlast the AddPrinterDriverExA call.
    std::vector<char> name(kPrinterName, kPrinterName + sizeof kPrinterName);
    std::vector<char> driver = {'w', 'i', 'n', 'e', 'p', 's', '.', 'd', 'r', 'v', '\0'};
    // The one module serves as both the driver and its configuration file; the PPD goes in as the
    // data file.
    std::vector<char> config = driver;
    std::vector<char> data(strPpd.begin(), strPpd.end());
    data.push_back('\0');
    DRIVER_INFO_3A info = {};
    info.cVersion = 3;
    info.pName = name.data();
    info.pDriverPath = driver.data();
    info.pDataFile = data.data();
    info.pConfigFile = config.data();
    if (::AddPrinterDriverExA(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES))
        return true;
    // A driver left from an earlier set-up counts as success, so a run that got no further than
    // the driver can go on to add the printer.
    return ::GetLastError() == ERROR_PRINTER_DRIVER_ALREADY_INSTALLED;
}

// Needs the driver registered first, since the printer is tied to it by name. The port is a plain
// file path, which makes jobs end up in that file.
bool AddOurPrinter()
{
    std::vector<char> name(kPrinterName, kPrinterName + sizeof kPrinterName);
    std::string strPort = TestPrinterPortFile();
    std::vector<char> port(strPort.begin(), strPort.end());
    port.push_back('\0');
    std::vector<char> processor = {'W', 'i', 'n', 'P', 'r', 'i', 'n', 't', '\0'};
    std::vector<char> datatype = {'R', 'A', 'W', '\0'};
    PRINTER_INFO_2A info = {};
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = name.data();
    info.pPrintProcessor = processor.data();
    info.pDatatype = datatype.data();
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE hPrinter = ::AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    // A printer of this name that already exists is as good as a new one.
    if (hPrinter == nullptr)
        return ::GetLastError() == ERROR_PRINTER_ALREADY_EXISTS;
    ::ClosePrinter(hPrinter);
    return true;
}

// The print-setup dialog keeps a chosen paper as the driver's default (the
// spooler's own record of the printer does not change); every test starts
// from A4 again.
bool ResetPaperToA4()
{
    char szName[sizeof kPrinterName];
    std::memcpy(szName, kPrinterName, sizeof szName);
    HANDLE hPrinter = nullptr;
    if (!::OpenPrinterA(szName, &hPrinter, nullptr))
        return false;
    bool bOK = false;
    // Called without buffers, it returns the size to allocate. That can exceed sizeof(DEVMODEA),
    // because a driver may append private data of its own.
    const LONG cb = ::DocumentPropertiesA(nullptr, hPrinter, szName, nullptr, nullptr, 0);
    if (cb > 0)
    {
        std::vector<BYTE> buffer(static_cast<size_t>(cb));
        auto* pMode = reinterpret_cast<DEVMODEA*>(buffer.data());
        if (::DocumentPropertiesA(nullptr, hPrinter, szName, pMode, nullptr, DM_OUT_BUFFER) == IDOK)
        {
            // Already A4: nothing is written back to the driver's defaults.
            if (pMode->dmPaperSize == DMPAPER_A4)
            {
                bOK = true;
            }
            else
            {
                pMode->dmPaperSize = DMPAPER_A4;
                // Marks the paper size as the one field to take from the structure, so the other
                // settings just read are not passed as changes.
                pMode->dmFields = DM_PAPERSIZE;
                // DM_UPDATE stores the merged settings as the default. The same buffer receives
                // the result, so the comparison after it checks what the driver answered, not just
                // what was asked for.
                bOK = ::DocumentPropertiesA(nullptr, hPrinter, szName, pMode, pMode,
                                            DM_IN_BUFFER | DM_OUT_BUFFER | DM_UPDATE) == IDOK &&
                      pMode->dmPaperSize == DMPAPER_A4;
            }
        }
    }
    ::ClosePrinter(hPrinter);
    return bOK;
}

} // namespace

const char* TestPrinterName()
{
    return kPrinterName;
}

std::string TestPrinterPortFile()
{
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    // GetTempPathA returns a path ending in a backslash, so the file name is appended directly.
    return std::string(szTemp) + "leilao_test_printer.ps";
}

bool InstallTestPrinter()
{
    // Short-circuiting keeps the order: an existing printer skips both steps, and a failed driver
    // installation never reaches AddOurPrinter.
    if (!HasPrinter() && !(InstallDriver() && AddOurPrinter()))
        return false;
    if (!IsDefault() && !::SetDefaultPrinterA(kPrinterName))
        return false;
    // Asks the spooler again instead of relying on the calls above, and resets the paper on every
    // call, also when the printer was there before.
    return HasPrinter() && IsDefault() && ResetPaperToA4();
}

PrintedJob ReadPrintedJob(const std::string& strPath)
{
    PrintedJob job;
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return job;
    // Set once the file opens, so an empty file gives bRead true with 0 pages, unlike a missing
    // one.
    job.bRead = true;
    std::string strLine;
    while (std::getline(in, strLine))
    {
        // The file is read in binary, so a CR LF line end leaves the CR on the line.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // The colon matters: the summary line "%%Pages: 3" does not match and is not counted as a
        // page.
        if (strLine.rfind("%%Page:", 0) == 0)
            ++job.nPages;
        else if (strLine.rfind("%%Title:", 0) == 0 && job.strTitle.empty())
        {
            // 8 is the length of "%%Title:". From "%%Title:  My job " the rest is "  My job ",
            // with nFirst 2 and nLast 7, giving the 6 characters "My job". The first title that is
            // not blank wins.
            std::string strTitle = strLine.substr(8);
            const size_t nFirst = strTitle.find_first_not_of(" \t");
            const size_t nLast = strTitle.find_last_not_of(" \t");
            job.strTitle = nFirst == std::string::npos ? std::string() : strTitle.substr(nFirst, nLast - nFirst + 1);
        }
    }
    return job;
}

} // namespace test_support
