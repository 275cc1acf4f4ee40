// @vitest-environment node
import { describe, expect, it } from "vitest";
import { DEMO } from "../accounts/seed";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const owner = signedInDesktopClient(harness);
const admin = signedInDesktopClient(harness, DEMO.admin);

describe("stand-in help overrides", () => {
  it("lets a platform admin store and remove an override that everyone reads", async () => {
    const override = { route: "/facturi", title: "Facturi noi", summary: "S", blocks: [{ type: "lead", text: "L" }], published: true };
    expect((await owner.call("POST", "/admin/docs/override", override)).status).toBe(403);
    expect((await admin.call("POST", "/admin/docs/override", override)).status).toBe(200);
    expect((await owner.call("GET", "/docs/overrides", undefined, false)).json).toEqual([
      expect.objectContaining({ route: "/facturi", title: "Facturi noi" }),
    ]);
    expect((await admin.call("GET", "/admin/docs/overrides")).json).toHaveLength(1);
    expect((await admin.call("DELETE", "/admin/docs/override?route=%2Ffacturi")).status).toBe(204);
    expect((await owner.call("GET", "/docs/overrides", undefined, false)).json).toEqual([]);
    expect((await admin.call("DELETE", "/admin/docs/override?route=%2Ffacturi")).status).toBe(404);
  });

  it("refuses a block list that is not a list", async () => {
    expect((await admin.call("POST", "/admin/docs/override", { route: "/facturi", blocks: "x" })).status).toBe(400);
  });
});

describe("stand-in help question", () => {
  it("answers from the excerpts with sources and an action to the best one", async () => {
    const res = await owner.call("POST", "/assistant/ask", {
      question: "cum emit o factura",
      context: ["# Facturi (/facturi)\nRezumat\n1. Apasă Factură nouă\n2. Emite", "# e-Factura (/e-factura)\nX"],
    });
    expect(res.json).toEqual({
      answer: "Din ghidul „Facturi”:\n1. Apasă Factură nouă\n2. Emite",
      used_provider: "router",
      from_cache: false,
      action: { label: "Deschide Facturi", href: "/facturi" },
      sources: [
        { title: "Facturi", route: "/facturi" },
        { title: "e-Factura", route: "/e-factura" },
      ],
    });
  });
});
