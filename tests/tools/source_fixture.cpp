/*
 * Gives the tool tests a temporary folder, a small but complete catalogue source, and a way to run
 * a command in-process with its output captured. A test typically writes the source into the
 * folder, runs a tool on it, and reads single files or the whole result tree back. File sets use
 * one shape both ways, relative path to content, so what was written and what was produced can be
 * compared directly.
 */
#include "source_fixture.h"

#include "text_codec.h"

#include <zlib.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fixture {

TempFolder::TempFolder() {
    std::random_device random;
    // The random number keeps test programs running side by side in separate folders.
    path_ = fs::temp_directory_path() / ("catalog-test-" + std::to_string(random()));
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code form does not throw on a file system error; an exception leaving a destructor
    // would end the test program.
    fs::remove_all(path_, ignored);
}

// Names may contain subfolders, which are created on the way, and existing files are replaced.
// Binary mode keeps the \r\n line ends of the gaskets list as given.
void writeFiles(const fs::path &folder, const Files &files) {
    for (const auto &[name, content] : files) {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        // The unnamed stream is closed at the end of the statement, so the content is written out
        // before the next file or the caller's next step.
        std::ofstream(path, std::ios::binary) << content;
    }
}

// A missing file gives an empty string and no error, so comparing with non-empty text also proves
// that the file exists.
std::string readFile(const fs::path &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

namespace {

// PNG stores its integers high byte first: 200 becomes 00 00 00 C8.
void bigEndian(std::string &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(v >> shift));
    }
}

// The length counts the data alone, while the checksum covers type and data. That is why body is
// joined before the CRC is taken.
void chunk(std::string &out, const std::string &type, const std::string &data) {
    bigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    bigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()),
                                               static_cast<uInt>(body.size()))));
}

} // namespace

// Builds just the signature, a 13-byte IHDR and an empty IEND, 45 bytes in all. There is no pixel
// data, so this suits code that reads the dimensions but not a full decoder.
std::string pngHeader(int width, int height) {
    std::string header;
    bigEndian(header, static_cast<uint32_t>(width));
    bigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit greyscale
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IEND", "");
    return png;
}

// Packs many input variants into a few files: a parts list shared by both models, a number
// repeated with different remarks, a row without a label, and a list with a byte order mark,
// semicolons, CRLF and a quoted comma. Other tests change or replace entries by path, so renaming
// a file here breaks them.
Files smallSource() {
    return {
        {"catalogue.json", R"({
  "models": [
    {"name": "Легковые", "children": [
      {"name": "Стриж", "model": 7, "year_from": 2014, "year_to": 2020,
       "assemblies": "models/m7.json"},
      {"name": "Кречет", "model": 9, "assemblies": "models/m9.json"}
    ]}
  ],
  "pictures": [
    {"name": "engine", "image": "pics/engine.png", "callouts": "pics/engine.csv"},
    {"name": "body", "image": "pics/body.png"}
  ],
  "info": "info.csv",
  "sdata": ["Каталог"],
  "nsdata": ["Примечание"]
}
)"},
        {"models/m7.json", R"({"assemblies": [
  {"name": "Двигатель", "picture": "engine", "children": [
    {"name": "Блок цилиндров", "picture": "engine", "parts": "parts/block.csv"},
    {"name": "Прокладки", "parts": "parts/gaskets.csv"}
  ]},
  {"name": "Кузов", "picture": "body"}
]}
)"},
        {"models/m9.json", R"({"assemblies": [
  {"name": "Двигатель", "children": [
    {"name": "Блок цилиндров", "parts": "parts/block.csv"}
  ]},
  {"name": "Кузов", "parts": "parts/body9.csv"}
]}
)"},
        {"parts/block.csv", "label,number,name,hidden,remark\n"
                            "1,2101-1002010,Блок цилиндров,,до 03.2019\n"
                            "2,00001-0081025,Болт М8х25,кат. 12,\n"
                            "2,00001-0081025,Болт М8х25,,для двигателя 1.6\n"
                            ",2101-1002099,Комплект прокладок,,\n"},
        {"parts/gaskets.csv",
         "\xEF\xBB\xBFnumber;name;remark\r\n"
         "2101-1003020;Прокладка головки блока цилиндров;\"толщина 1,2 мм\"\r\n"},
        {"parts/body9.csv", "label,number,name\n1,9901-5000010,Кузов универсал\n"},
        {"pics/engine.png", pngHeader(200, 150)},
        {"pics/engine.csv", "x,y,label\n10,20,1\n100,50,2\n120,60,2\n"},
        {"pics/body.png", pngHeader(64, 48)},
        {"info.csv", "number,text,value2\n"
                     "00001-0081025,Момент затяжки 25 Н·м,1\n"
                     "2101-0000001,Снят с производства,2\n"
                     "2101-1002010,Поставляется в сборе,3\n"},
    };
}

// The arguments start with the first real option or path; no program name is passed.
ToolRun run(ToolMain tool, const std::vector<std::string> &args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = tool(args, out, err);
    return {status, out.str(), err.str()};
}

// The result is taken without a check, so pass only text that has a cp1251 form.
std::string cp(const std::string &utf8) {
    return catalog::utf8ToCp1251(utf8).value();
}

Files readTree(const fs::path &folder) {
    Files files;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Forward slashes on every platform make the keys match those given to writeFiles.
            // Empty folders leave no trace in the result.
            files[fs::relative(entry.path(), folder).generic_string()] = readFile(entry.path());
        }
    }
    return files;
}

} // namespace fixture
