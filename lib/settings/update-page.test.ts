import { describe, expect, it } from "vitest";
import { errorDetail, errorHeading } from "./update-page";

describe("the update page's error line", () => {
  it.each([
    ["check", "Nu am putut verifica acum. Încearcă din nou."],
    // The update was found and checked: what failed (a refused or failed install, a full disk) is the install.
    ["install", "Instalarea actualizării a eșuat."],
  ] as const)("after a failed %s says %s", (during, heading) => {
    expect(errorHeading(during)).toBe(heading);
  });

  it("takes the details from the updater's text, and none from an empty one", () => {
    expect(errorDetail("the update could not be installed: the disk is full")).toBe(
      "the update could not be installed: the disk is full",
    );
    expect(errorDetail(new Error("refused"))).toBe("refused");
    expect(errorDetail("  ")).toBeUndefined();
    expect(errorDetail(undefined)).toBeUndefined();
  });
});
