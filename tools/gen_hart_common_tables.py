#!/usr/bin/env python3
"""Build the embedded HART common tables from the public raw data.

Inputs (a directory, default ../shared/hart-data relative to the repository):
  cisa_enums.json, cisa_bitfields.json, units_t2_hw.tsv, units_exp_hw.tsv, dart_mfr_names.tsv

Outputs (relative to the repository root):
  resources/hart/common_tables_27.json
  resources/hart/common_tables_27_errata.json
  hart/hartmanufacturernames.cpp

Only codes and names that the inputs hold are written; a table or code the inputs lack is
left out, and the program's lookups fall back on their own texts for it.

Usage: python3 tools/gen_hart_common_tables.py [data-dir]
"""

import collections
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_DATA = os.path.join(ROOT, "..", "shared", "hart-data")

# Tables that the revision's errata correct; they are written to the errata document only,
# so the loaded tables always carry the corrected form.
ERRATA_TABLE_IDS = ("3", "17", "A-1")

# Enumerations of cisa_enums.json that are numbered common tables: enum name -> (id, title).
ENUM_TABLES = {
    "TransferFunctionCodes": ("3", "Transfer Function Codes"),
    "AlarmSelectionCodes": ("6", "Alarm Selection Codes"),
    "WriteProtectCodes": ("7", "Write Protect Codes"),
    "PhysicalSignalingCodes": ("10", "Physical Signaling Codes"),
    "OperatingModeCodes": ("14", "Operating Mode Codes"),
    "LoopCurrentModeCodes": ("16", "Loop Current Modes"),
    "LockDeviceCodes": ("18", "Lock Device Codes"),
    "WriteDeviceVariableCodes": ("19", "Write Device Variable Codes"),
    "DeviceVariableFamilyCode": ("20", "Device Family Codes"),
    "DeviceVariableClassificationCodes": ("21", "Device Variable Classification Codes"),
    "TrimPointCodes": ("22", "Trim Point Codes"),
    "TimeSetCodes": ("38", "Time Set Codes"),
    "DeviceProfileCodes": ("57", "Device Profile Codes"),
    "SquawkControlCodes": ("66", "Squawk Control Codes"),
}

# Bit-field layouts that are numbered common tables of single-bit flags.
BITFIELD_TABLES = {
    "Flags": ("11", "Flag Assignments"),
    "ExtendedFieldDevice": ("17", "Extended Field Device Status"),
    "LockDeviceStatus": ("25", "Lock Device Status"),
    "AnalogChannelFlags": ("26", "Analog Channel Flags"),
    "AnalogChannelSaturated": ("27", "Analog Channel Saturated Codes"),
    "PVAnalogChannel": ("28", "Analog Channel Fixed Codes"),
    "StandardizedStatus0": ("29", "Standardized Status 0"),
    "StandardizedStatus1": ("30", "Standardized Status 1"),
    "StandardizedStatus2": ("31", "Standardized Status 2"),
    "StandardizedStatus3": ("32", "Standardized Status 3"),
    "DeviceVariablePropertyFlags": ("65", "Device Variable Properties"),
    "FieldDeviceStatus": ("A-1", "Field Device Status"),
}

# Spelling slips of the bit names in the raw data.
BIT_NAME_FIXES = {"MUTLI": "MULTI", "BANDWITH": "BANDWIDTH"}

# Unit classification names of the unit listings whose classification table text differs.
CLASSIFICATION_ALIASES = {"ENERGY": "ENERGYWORK", "VOLTAGE": "ELECTROMOTIVEFORCEELECTRICPOTENTIAL"}

# Manufacturer codes that are extensions, not manufacturers; the program names them itself.
MANUFACTURER_EXPANSION = range(224, 240)


def load_json(data_dir, name):
    with open(os.path.join(data_dir, name), encoding="utf-8") as f:
        return json.load(f)


def read_tsv(data_dir, name):
    with open(os.path.join(data_dir, name), encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip()]


def squeeze(text):
    return " ".join(text.split())


def bit_text(name):
    for wrong, right in BIT_NAME_FIXES.items():
        name = name.replace(wrong, right)
    return " ".join(w.capitalize() for w in name.split("_") if w)


def entry(code, text):
    return {"code": code, "text": text}


def enum_entries(enum):
    fields = sorted(enum["fields"], key=lambda f: f["value"])
    entries = []
    i = 0
    while i < len(fields):
        f = fields[i]
        # Runs of reserved codes become one range entry, as the standard writes them.
        if re.fullmatch(r"\d+ RESERVED", f["loggingValue"]):
            j = i
            while (j + 1 < len(fields) and re.fullmatch(r"\d+ RESERVED", fields[j + 1]["loggingValue"])
                   and fields[j + 1]["value"] == fields[j]["value"] + 1):
                j += 1
            first, last = f["value"], fields[j]["value"]
            code = str(first) if first == last else "%d-%d" % (first, last)
            entries.append(entry(code, "Reserved"))
            i = j + 1
            continue
        entries.append(entry(str(f["value"]), squeeze(f["loggingValue"])))
        i += 1
    return entries


def bitfield_entries(layout):
    entries = []
    for f in sorted(layout["fields"], key=lambda f: int(f["bits"]) if f["bits"].isdigit() else 99):
        if not f["bits"].isdigit() or f["type"] != "bool":
            continue
        if re.match(r"^(UNDEFINED|RESERVED|RESEREVED)", f["name"]):
            continue
        entries.append(entry("0x%02X" % (1 << int(f["bits"])), bit_text(f["name"])))
    return entries


def norm_key(text):
    return re.sub(r"[^A-Z0-9]", "", text.upper())


def unit_tables(data_dir, enums):
    classes = {}
    for f in enums["DeviceVariableClassificationCodes"]["fields"]:
        classes[norm_key(f["loggingValue"])] = f["value"]

    def class_code(name):
        key = norm_key(name)
        key = CLASSIFICATION_ALIASES.get(key, key)
        return classes.get(key)

    whole = {}
    sub = collections.defaultdict(dict)
    for code, symbol, description, classification in read_tsv(data_dir, "units_t2_hw.tsv"):
        unit = {"code": int(code), "symbol": symbol, "description": description}
        whole[int(code)] = unit
        c = class_code(classification)
        if c is not None:
            sub[c][int(code)] = unit
    # The special codes at the end of the unit table appear only in the enumeration.
    for f in enums["EngineeringUnitCodes"]["fields"]:
        if f["value"] >= 250 and f["value"] not in whole:
            whole[f["value"]] = {"code": f["value"], "symbol": "", "description": squeeze(f["loggingValue"])}
    for classification, code, symbol, description in read_tsv(data_dir, "units_exp_hw.tsv"):
        c = class_code(classification)
        if c is None:
            raise SystemExit("unknown unit classification: " + classification)
        sub[c][int(code)] = {"code": int(code), "symbol": symbol, "description": description}

    tables = {"2": [whole[k] for k in sorted(whole)]}
    for c in sorted(sub):
        tables[str(c)] = [sub[c][k] for k in sorted(sub[c])]
    return tables


def manufacturer_names(data_dir, enums):
    names = {}
    for f in enums["ManufacturerIdentificationCodes"]["fields"]:
        # Duplicate names carry their code as a prefix in the raw data; drop it.
        text = squeeze(f["loggingValue"])
        text = re.sub(r"^%d " % f["value"], "", text)
        names[f["value"]] = text
    for hexcode, name in read_tsv(data_dir, "dart_mfr_names.tsv"):
        names[int(hexcode, 16)] = squeeze(name)
    return {k: v for k, v in names.items() if k != 0 and k not in MANUFACTURER_EXPANSION}


def device_types(enums, manufacturers):
    by_token = collections.defaultdict(list)
    for f in enums["ManufacturerIdentificationCodes"]["fields"]:
        token = re.sub(r"^\d+__", "", f["name"].lstrip("_"))
        by_token[token].append(f["value"])

    rows = []
    for f in sorted(enums["ExpandedDeviceTypeCodes"]["fields"], key=lambda f: f["value"]):
        code = f["value"]
        name = f["name"].strip("_")
        if "__" in name:
            device, token = name.rsplit("__", 1)
        else:
            device, token = name, ""
        description = squeeze(device.replace("_", " "))
        # Expanded codes of 8-bit manufacturers are manufacturer << 8 | device type, unless the
        # data names another manufacturer for the type; 0 where it names none by a single code.
        candidates = by_token.get(token, [])
        legacy = code >> 8 if code < 0xE000 else None
        if legacy is not None and (not candidates or legacy in candidates):
            company_code = legacy
        elif len(candidates) == 1:
            company_code = candidates[0]
        else:
            company_code = 0
        company = manufacturers.get(company_code, squeeze(token.replace("_", " ")) if company_code == 0 else "")
        rows.append({
            "code": code,
            "hex": "%04X" % code,
            "description": description,
            "companyCode": company_code,
            "companyHex": "%04X" % company_code,
            "company": company,
        })
    return rows


def write_json(path, document):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(document, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


def cpp_string(text):
    out = []
    for b in text.encode("utf-8"):
        if b < 0x20 or b >= 0x7F or b in (0x22, 0x5C, 0x3F):
            out.append("\\%03o" % b)
        else:
            out.append(chr(b))
    return '"' + "".join(out) + '"'


def write_manufacturers(path, names):
    lines = [
        "// Generated by tools/gen_hart_common_tables.py from the public manufacturer code lists.",
        "// Do not edit by hand: run the generator again.",
        "#include \"hart/hartcommontables.h\"",
        "",
        "const HartManufacturerName hartManufacturerNames[] = {",
    ]
    for code in sorted(names):
        lines.append("    {0x%04X, %s}," % (code, cpp_string(names[code])))
    lines += [
        "};",
        "",
        "const int hartManufacturerNameCount = int(sizeof(hartManufacturerNames) / sizeof(hartManufacturerNames[0]));",
        "",
    ]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    data_dir = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_DATA
    enums = {e["name"]: e for e in load_json(data_dir, "cisa_enums.json")}
    layouts = {b["name"]: b for b in load_json(data_dir, "cisa_bitfields.json")}

    tables = []
    for name, (table_id, title) in ENUM_TABLES.items():
        tables.append({"id": table_id, "title": title, "entries": enum_entries(enums[name])})
    for name, (table_id, title) in BITFIELD_TABLES.items():
        tables.append({"id": table_id, "title": title, "entries": bitfield_entries(layouts[name])})
    # Numbered tables first in numeric order, then the lettered appendix tables.
    tables.sort(key=lambda t: (0, int(t["id"]), "") if t["id"].isdigit() else (1, 0, t["id"]))

    main_tables = [t for t in tables if t["id"] not in ERRATA_TABLE_IDS]
    errata_tables = [t for t in tables if t["id"] in ERRATA_TABLE_IDS]

    manufacturers = manufacturer_names(data_dir, enums)
    types = device_types(enums, manufacturers)
    units = unit_tables(data_dir, enums)

    source = ("HART Common Tables, compiled from public sources: cisagov/icsnpp-hart-ip enumerations "
              "and bit fields (BSD-3-Clause), public listings of HART unit and manufacturer codes")
    write_json(os.path.join(ROOT, "resources", "hart", "common_tables_27.json"), {
        "source": source,
        "revision": "27.0",
        "releaseDate": "2023-04-05",
        "tableCount": len(tables),
        "deviceTypes": types,
        "unitTables": units,
        "tables": main_tables,
    })
    write_json(os.path.join(ROOT, "resources", "hart", "common_tables_27_errata.json"), {
        "source": source + "; corrected tables rebuilt from the same enumerations",
        "tables": errata_tables,
    })
    write_manufacturers(os.path.join(ROOT, "hart", "hartmanufacturernames.cpp"), manufacturers)

    print("device types: %d" % len(types))
    print("manufacturers: %d" % len(manufacturers))
    print("unit table 2: %d units; per-classification tables: %d" % (len(units["2"]), len(units) - 1))
    print("tables: %d main, %d errata" % (len(main_tables), len(errata_tables)))


if __name__ == "__main__":
    main()
