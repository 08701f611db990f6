// Stands in for the device tool: the start-up query gets a fixed answer, a listing prints
// capture.txt from the working folder, and every other command succeeds without output.
#include <cstdio>
#include <cstring>

namespace {

int PrintCapture() {
    std::FILE* capture = std::fopen("capture.txt", "rb");
    if (!capture)
        return 1;
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, capture)) > 0)
        std::fwrite(buffer, 1, count, stdout);
    std::fclose(capture);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* command = argc > 1 ? argv[argc - 1] : "";
    if (std::strcmp(command, "deviceinfo") == 0) {
        std::fputs("Name:              Bench device\r\n"
                   "PIN:               2A41C7F3\r\n"
                   "Platform:          2.9.0.51\r\n"
                   "OS Version:        4050112\r\n",
                   stdout);
        return 0;
    }
    if (std::strcmp(command, "dir") == 0)
        return PrintCapture();
    return 0;
}
