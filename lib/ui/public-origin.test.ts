import { describe, expect, it } from "vitest";
import { originFromApiBase } from "./public-origin";

describe("origin of public links inside the desktop program", () => {
  it.each([
    ["https://app.lom.ro/api", "https://app.lom.ro"],
    ["https://app.lom.ro/api/", "https://app.lom.ro"],
    ["https://app.lom.ro/v2/api", "https://app.lom.ro/v2"],
    ["https://app.lom.ro/apis", "https://app.lom.ro/apis"],
  ])("%s gives %s", (base, origin) => {
    expect(originFromApiBase(base)).toBe(origin);
  });
});
