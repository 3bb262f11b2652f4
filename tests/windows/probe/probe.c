// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny Windows program that stands for the real ones while the harness is tried: a window covering the
// screen in one colour; a click writes, in the working folder's sonde.txt, its arguments, where the click
// met the window and the time of day in the user's regional format, then ends the program.
#include <windows.h>

#include <stdio.h>

static const COLORREF colour = RGB(0xFF, 0xF8, 0xCA);

static void writeClick(int x, int y)
{
    wchar_t time[64] = L"";
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, NULL, NULL, time, 64);
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count);
    FILE *f = _wfopen(L"sonde.txt", L"w");
    if (!f) {
        return;
    }
    for (int i = 1; i < count; ++i) {
        fwprintf(f, L"argument %ls\n", argv[i]);
    }
    fwprintf(f, L"click %d,%d\ntime %ls\n", x, y, time);
    fclose(f);
    LocalFree(argv);
}

static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_LBUTTONUP:
        writeClick((short)LOWORD(l), (short)HIWORD(l));
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, w, l);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR line, int show)
{
    (void)previous;
    (void)line;
    WNDCLASSW kind = { 0 };
    kind.lpfnWndProc = windowProcedure;
    kind.hInstance = instance;
    kind.hCursor = LoadCursor(NULL, IDC_ARROW);
    kind.hbrBackground = CreateSolidBrush(colour);
    kind.lpszClassName = L"Sonde";
    RegisterClassW(&kind);
    HWND window = CreateWindowExW(0, L"Sonde", L"Sonde", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN), NULL, NULL, instance, NULL);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
