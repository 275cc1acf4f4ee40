import { describe, expect, it } from "vitest";
import { sanitizeServiceHtml } from "./sanitize-html";

describe("the offer preview's sanitizer", () => {
  it("keeps the layout and drops what could run", async () => {
    const clean = await sanitizeServiceHtml(
      `<!doctype html><html><head><style>h1{color:red}</style><meta http-equiv="refresh" content="0;url=https://evil.example"></head>` +
        `<body><h1 onclick="steal()">Ofertă</h1><img src="x" onerror="steal()"><a href="javascript:steal()">x</a>` +
        `<iframe src="https://evil.example"></iframe><script>document.body.setAttribute("data-script-ran","yes")</script></body></html>`,
    );
    expect(clean).toContain("<style>h1{color:red}</style>");
    expect(clean).toContain("<h1>Ofertă</h1>");
    expect(clean).not.toMatch(/script|onclick|onerror|javascript:|iframe|refresh/i);
  });
});
