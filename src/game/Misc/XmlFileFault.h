#pragma once

#include "velk/framework/resources/XmlParser.h"

#include <string>

// What is wrong with an XML file whose reading has ended, as a report that names the file: a
// syntax error with its line; an end inside an element, which is how a file cut short between two
// elements reads (no syntax error, but what came after the cut is missing); or, when the reader
// met no element (sawElement false), an empty file. Empty when the file was read whole.
std::string DescribeXmlFileFault(const Fw::XMLParser& parser, bool sawElement);
