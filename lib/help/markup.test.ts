import { describe, expect, it } from "vitest";
import { stripHelpMarkup } from "./help-model";
import { helpLinkTarget, parseHelpMarkup } from "./markup";

const ORIGIN = "http://localhost:1430";

describe("help markup links", () => {
  it.each([
    ["/facturi", { href: "/facturi", external: false }],
    ["/setari/facturare?tab=1", { href: "/setari/facturare?tab=1", external: false }],
    ["https://anaf.ro/x", { href: "https://anaf.ro/x", external: true }],
    ["mailto:suport@lom.ro", { href: "mailto:suport@lom.ro", external: true }],
    ["javascript:alert(1)", null],
    ["JavaScript:alert(1)", null],
    ["data:text/html,<b>x</b>", null],
    ["//evil.example", null],
    ["/\\evil.example", null],
    ["facturi", null],
  ])("%s", (target, expected) => expect(helpLinkTarget(target, ORIGIN)).toEqual(expected));

  it("splits bold and links in order and keeps a refused link as its label", () => {
    expect(parseHelpMarkup("Vezi **Facturi** în [listă](/facturi) sau [aici](javascript:alert(1)) acum", ORIGIN)).toEqual([
      { kind: "text", text: "Vezi " },
      { kind: "bold", text: "Facturi" },
      { kind: "text", text: " în " },
      { kind: "link", label: "listă", href: "/facturi", external: false },
      { kind: "text", text: " sau aici acum" },
    ]);
  });

  it("takes a target holding parentheses whole, leaving no stray bracket in the text", () => {
    expect(parseHelpMarkup("[Vezi aici](https://ro.wikipedia.org/wiki/TVA_(taxă)) și apoi [listă](/facturi).", ORIGIN)).toEqual([
      { kind: "link", label: "Vezi aici", href: "https://ro.wikipedia.org/wiki/TVA_(tax%C4%83)", external: true },
      { kind: "text", text: " și apoi " },
      { kind: "link", label: "listă", href: "/facturi", external: false },
      { kind: "text", text: "." },
    ]);
    expect(stripHelpMarkup("[Vezi aici](https://ro.wikipedia.org/wiki/TVA_(taxă)) și…")).toBe("Vezi aici și…");
  });
});
