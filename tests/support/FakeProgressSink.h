/*
 * Keeps the latest range, position and note, and the whole history of texts, so a test can check
 * both the end state and the texts a job passed through. The two kinds of repaint are counted
 * apart.
 */
#pragma once
#include "ports/ProgressSink.h"

#include <cstdint>
#include <string>
#include <vector>

/// Records what a job showed on the status strip.
class FakeProgressSink : public ProgressSink {
public:
    void SetRange(std::int32_t low, std::int32_t high) override {
        rangeLow = low;
        rangeHigh = high;
    }
    void SetPosition(std::int32_t value) override { position = value; }
    void SetText(const std::string& text) override {
        texts.push_back(text);
        // A plain text replaces the whole display, so an earlier note must not outlive it.
        note.clear();
    }
    void SetTextWithNote(const std::string& text, const std::string& withNote) override {
        // Must come before the note is stored, because SetText clears it.
        SetText(text);
        note = withNote;
    }
    void Repaint() override { ++repaints; }
    void RepaintNow() override { ++immediateRepaints; }

    /// The text shown last.
    std::string Text() const { return texts.empty() ? std::string() : texts.back(); }

    std::int32_t rangeLow = 0;
    std::int32_t rangeHigh = 100;
    std::int32_t position = 0;
    std::vector<std::string> texts;
    std::string note; ///< beside the text shown last
    int repaints = 0;
    int immediateRepaints = 0;
};
