// Writes lib/api/read-types.json, the table of what the client's reads hold, from their types:
//   npm run read-types
import { writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { readTypesTable } from "../lib/api/read-survey";

const out = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../lib/api/read-types.json");
writeFileSync(out, `${JSON.stringify(readTypesTable())}\n`);
