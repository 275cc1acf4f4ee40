import { describe, expect, it } from "vitest";
import { backupProgressLine, backupSummaryText, downloadProgressLine, formatDownloadSize, formatStorageSize, progressPercent } from "./sizes";

describe("sizes on the application page", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1_536_000, "1.5 MB"],
    [1_073_741_824, "1.00 GB"],
  ])("storage size of %d bytes is %s", (bytes, text) => expect(formatStorageSize(bytes)).toBe(text));

  it.each([
    [512_000, "500 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [15_938_355, "15.2 MB"],
  ])("download size of %d bytes is %s", (bytes, text) => expect(formatDownloadSize(bytes)).toBe(text));

  it("writes the backup and download progress lines with whole percents", () => {
    expect(backupSummaryText({ files: 3, bytes: 1_536_000 })).toBe("3 fișiere · 1.5 MB");
    expect(backupProgressLine({ done: 2, total: 8, bytes: 2048, currentName: "/clienti" })).toBe("2/8 · 2 KB · /clienti");
    expect(downloadProgressLine(1_048_576, 3_145_728)).toBe("1.0 MB / 3.0 MB (33%)");
    expect(progressPercent(2, 3)).toBe(67);
    expect(progressPercent(0, 0)).toBe(0);
    expect(progressPercent(5, undefined)).toBe(0);
  });
});
