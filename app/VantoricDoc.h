// The document of the single-document frame. The history lives in the record store, so the
// document holds nothing: a new document always succeeds and saving or loading it does nothing.
#pragma once

class CVantoricDoc {
  public:
    bool OnNewDocument() { return true; }
    bool IsModified() const { return false; }
};
