#pragma once
// The server-list document: the list request's reply object, or the JSON text of the
// list archive's first file. Read whole before anything is stored, so a document
// that fails part-way changes nothing.
#include <json/value.h>

#include <string>
#include <vector>

#include "core/portable/ServerRecord.h"

namespace net {

struct ServerListReply {
  bool hasMessage = false;           // the document set the list message
  std::wstring message;              // the last message it set (may be empty)
  std::vector<core::ServerRecord> records; // every line, in document order, latency -1
};

// Reads the document. A value of the wrong kind anywhere throws a std::exception
// (ReplyValueError, or the JSON library's error for a non-object read by key) and
// nothing is returned.
//
// The caller then sets the list message when hasMessage, clears the store and stores
// the records in order.
ServerListReply readServerList(const Json::Value& root);

// One line of an area from its object.
core::ServerRecord readServer(const Json::Value& server, const std::wstring& area);

}  // namespace net
