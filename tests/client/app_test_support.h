// Helpers of the client tests: the test program's application object, a
// recorder that answers the client's message boxes, and a driver for modal
// dialogs (it acts on the thread's dialog once the dialog runs).
#pragma once

#include "client/app.h"
#include "client/message_box.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The test program's CApp (registry key, command profile and OLE on the
// calling thread set up, as the program's start-up does before its frame).
CApp& ClientTestApp();

// Answers every client message box (from any thread) and records it.
class MessageBoxRecorder
{
public:
    struct Box
    {
        std::string text, caption;
        UINT style;
    };
    MessageBoxRecorder()
    {
        SetMessageBoxAnswerer([this](const char* text, const char* caption, UINT style) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_boxes.push_back({text, caption, style});
            return m_answer ? m_answer(text, style) : DefaultAnswer(style);
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxAnswerer(nullptr); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Ok for Ok boxes, Yes for questions.
    static int DefaultAnswer(UINT style)
    {
        switch (style & MB_TYPEMASK)
        {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDOK;
        }
    }
    void SetAnswer(std::function<int(const std::string& text, UINT style)> answer)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_answer = std::move(answer);
    }
    std::vector<Box> Boxes() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_boxes;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const Box& b : Boxes())
            out.push_back(b.text);
        return out;
    }
    bool Has(const std::string& text) const
    {
        for (const Box& b : Boxes())
            if (b.text == text)
                return true;
        return false;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_boxes.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<Box> m_boxes;
    std::function<int(const std::string&, UINT)> m_answer;
};

// Runs run() (which shows a modal dialog on this thread) and, once a dialog
// of this thread is up, calls act() with it; act() is called again every 50
// ms while it answers false. Returns run()'s result.
INT_PTR DriveModal(const std::function<INT_PTR()>& run, const std::function<bool(HWND dialog)>& act);
