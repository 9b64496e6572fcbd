/*
 * Keeps the desktop's list of recent files, an XML document that other programs write too. Adding
 * a file reads the whole list into a DOM tree, finds or creates the bookmark and the application's
 * entry in it, and writes the whole tree back, so what other programs stored is carried along.
 * Reading goes the other way: bookmarks become pairs of stamp and path, which are sorted and then
 * stripped of duplicates. A list that does not parse, or whose root is not xbel, ends either path
 * early.
 */
#include "platform/forms/recent_documents.h"

#include <QDateTime>
#include <QDomDocument>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "platform/os/file_system.h"

namespace platform::forms {

namespace {

const QString bookmark_namespace = "http://www.freedesktop.org/standards/desktop-bookmarks";
const QString mime_namespace = "http://www.freedesktop.org/standards/shared-mime-info";

// Looks at direct children only and compares the tag as written, prefix included; setContent is
// called without namespace processing, so "bookmark:applications" is matched as plain text.
QDomElement child_named(const QDomElement &parent, const QString &name) {
  for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (child.tagName() == name) return child;
  return {};
}

// A QDomElement is a handle on a shared node, so adding to the parent passed by value still
// changes the document.
QDomElement provide_child(QDomDocument &document, QDomElement parent, const QString &name) {
  QDomElement child = child_named(parent, name);
  if (child.isNull()) child = parent.appendChild(document.createElement(name)).toElement();
  return child;
}

}  // namespace

std::string recent_documents_file() { return platform::os::data_home() + "/recently-used.xbel"; }

bool add_recent_document(const std::string &path, const std::string &application, const std::string &mime_type) {
  const std::string list = recent_documents_file();
  QDomDocument document;
  // A list without text starts as a new document. Text that does not parse returns before anything
  // is written, which leaves the file untouched.
  if (const std::optional<std::string> text = platform::os::read_file(list); text && !text->empty()) {
    if (!document.setContent(QByteArray::fromStdString(*text))) return false;
  } else {
    document.appendChild(document.createProcessingInstruction("xml", R"(version="1.0" encoding="UTF-8")"));
    QDomElement root = document.createElement("xbel");
    root.setAttribute("version", "1.0");
    root.setAttribute("xmlns:bookmark", bookmark_namespace);
    root.setAttribute("xmlns:mime", mime_namespace);
    document.appendChild(root);
  }
  QDomElement root = document.documentElement();
  if (root.tagName() != "xbel") return false;
  const QString href = QString::fromStdString(platform::os::file_url(path));
  // The literal 000 after the milliseconds makes a fraction of six digits: 12:30:05.123 becomes
  // 12:30:05.123000Z.
  const QString now = QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ss.zzz000Z");
  QDomElement bookmark;
  // The loop runs to the end, so of several bookmarks with the same href the last is taken.
  for (QDomElement item = root.firstChildElement("bookmark"); !item.isNull();
       item = item.nextSiblingElement("bookmark"))
    if (item.attribute("href") == href) bookmark = item;
  if (bookmark.isNull()) {
    bookmark = root.appendChild(document.createElement("bookmark")).toElement();
    bookmark.setAttribute("href", href);
    // Set for a new bookmark only; later uses change just the two stamps below.
    bookmark.setAttribute("added", now);
  }
  bookmark.setAttribute("modified", now);
  bookmark.setAttribute("visited", now);
  // The inner call provides info, the outer one metadata within it.
  QDomElement metadata = provide_child(document, provide_child(document, bookmark, "info"), "metadata");
  metadata.setAttribute("owner", "http://freedesktop.org");
  // Replaces the type of a bookmark already there with the caller's.
  provide_child(document, metadata, "mime:mime-type").setAttribute("type", QString::fromStdString(mime_type));
  QDomElement applications = provide_child(document, metadata, "bookmark:applications");
  const QString name = QString::fromStdString(application);
  QDomElement entry;
  for (QDomElement item = applications.firstChildElement("bookmark:application"); !item.isNull();
       item = item.nextSiblingElement("bookmark:application"))
    if (item.attribute("name") == name) entry = item;
  if (entry.isNull()) {
    entry = applications.appendChild(document.createElement("bookmark:application")).toElement();
    entry.setAttribute("name", name);
    // The single quotes belong to the value: for "editor" it reads 'editor %u'.
    entry.setAttribute("exec", "'" + name + " %u'");
    // Starts at 0 because the shared step below adds one, so a new entry ends at 1.
    entry.setAttribute("count", "0");
  }
  entry.setAttribute("modified", now);
  // toInt() gives 0 for a missing or unreadable count, which then becomes 1.
  entry.setAttribute("count", QString::number(entry.attribute("count").toInt() + 1));
  // The data folder and its parents, when missing.
  for (std::size_t slash = list.find('/', 1); slash != std::string::npos; slash = list.find('/', slash + 1))
    if (!platform::os::exists(list.substr(0, slash))) platform::os::make_directory(list.substr(0, slash));
  return platform::os::replace_file(list, document.toString(2).toStdString());
}

std::vector<std::string> recent_documents_in(const std::string &list_text) {
  QDomDocument document;
  if (!document.setContent(QByteArray::fromStdString(list_text))) return {};
  const QDomElement root = document.documentElement();
  if (root.tagName() != "xbel") return {};
  std::vector<std::pair<QDateTime, std::string>> files;
  for (QDomElement item = root.firstChildElement("bookmark"); !item.isNull();
       item = item.nextSiblingElement("bookmark")) {
    const QUrl url(item.attribute("href"), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) continue;
    const std::string path = url.toLocalFile().toStdString();
    if (path.empty()) continue;
    const QString stamp = item.hasAttribute("visited") ? item.attribute("visited") : item.attribute("modified");
    // A stamp that does not parse gives an invalid QDateTime; the file is kept all the same.
    files.emplace_back(QDateTime::fromString(stamp, Qt::ISODateWithMs), path);
  }
  // A stamp that does not read sorts as the oldest.
  std::stable_sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
    // Two unreadable stamps compare as equal, as a sort's ordering requires, and the stable sort
    // then keeps them in list order.
    return a.first.isValid() && (!b.first.isValid() || a.first > b.first);
  });
  std::vector<std::string> paths;
  // Since the list is sorted by now, the first sight of a path is its latest use, and later ones
  // are dropped.
  for (auto &file : files)
    if (std::find(paths.begin(), paths.end(), file.second) == paths.end()) paths.push_back(std::move(file.second));
  return paths;
}

std::vector<std::string> recent_documents() {
  const std::optional<std::string> text = platform::os::read_file(recent_documents_file());
  // A list that cannot be read counts as empty, not as an error.
  return text ? recent_documents_in(*text) : std::vector<std::string>{};
}

}  // namespace platform::forms
