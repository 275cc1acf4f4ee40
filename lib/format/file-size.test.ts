import { describe, expect, it } from "vitest";
import { fileSizeText, wholeKbText } from "./file-size";

describe("file sizes", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1535, "1 KB"],
    [1536, "2 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [2_621_440, "2.5 MB"],
  ])("%i bytes → %s", (bytes, text) => expect(fileSizeText(bytes)).toBe(text));

  it("signature tiles count whole KB", () => expect(wholeKbText(10_700)).toBe("10 KB"));
});
