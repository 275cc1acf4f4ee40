import { describe, expect, it, vi } from "vitest";
import type { HelpArticle } from "@/lib/help/help-model";
import { helpExcerpt } from "./help-context";
import { conversationHistory } from "./history";
import { newMessageId } from "./message-id";
import { isRelativeApiPath, pageAfterProposal, safeActionHref } from "./proposal";
import { providerLabel } from "./provider-label";
import type { CopilotMessage } from "./types";

describe("which proposal endpoints may be called", () => {
  it.each([
    ["/facturi/draft", true],
    ["/agenda/cards", true],
    ["/clienti?tip=firma", true],
    ["/facturi/draft.v2", true],
    ["", false],
    ["facturi/draft", false],
    ["//evil.example/x", false],
    ["https://evil.example/api/x", false],
    ["javascript:alert(1)", false],
    ["/\\evil.example", false],
    ["/facturi\\..\\auth", false],
    ["/../auth/logout", false],
    ["/facturi/../auth/logout", false],
    ["/%2e%2e/auth/logout", false],
    ["/.%2E/auth/logout", false],
    ["/facturi?x=..", false],
    ["/facturi\n/x", false],
    ["/\t/evil.example", false],
  ])("%j → %s", (endpoint, allowed) => {
    expect(isRelativeApiPath(endpoint)).toBe(allowed);
  });

  it("anything but text is refused", () => {
    expect(isRelativeApiPath(undefined)).toBe(false);
    expect(isRelativeApiPath(42)).toBe(false);
  });
});

describe("the page shown after a proposal ran", () => {
  it.each([
    ["/facturi/draft", "/facturi"],
    ["/facturi", "/facturi"],
    ["/clienti/nou", "/clienti"],
    ["/agenda/cards", "/agenda/cards"],
    ["/agenda/cards?board=2", "/agenda/cards?board=2"],
  ])("%s → %s", (endpoint, page) => {
    expect(pageAfterProposal(endpoint, "http://localhost:1430")).toBe(page);
  });

  it("an answer's button leads only to pages of this client", () => {
    expect(safeActionHref("/facturi?status=overdue", "http://localhost:1430")).toBe("/facturi?status=overdue");
    expect(safeActionHref("https://evil.example", "http://localhost:1430")).toBe("");
    expect(safeActionHref("//evil.example", "http://localhost:1430")).toBe("");
    expect(safeActionHref("javascript:alert(1)", "http://localhost:1430")).toBe("");
    expect(safeActionHref("/a/../..//evil.example", "http://localhost:1430")).toBe("");
  });

  it("an endpoint that normalises to another host shows no page", () => {
    expect(pageAfterProposal("/.%2e//evil.example/x", "http://localhost:1430")).toBe("");
  });
});

describe("the line that says where an answer came from", () => {
  it.each([
    ["router", "răspuns intern"],
    ["guardrail", "informativ"],
    ["docs", ""],
    [null, ""],
    ["claude-sonnet", "AI · claude-sonnet"],
  ])("%s → %j", (provider, label) => {
    expect(providerLabel(provider)).toBe(label);
  });
});

describe("what the assistant is told of the conversation", () => {
  it("is the last six settled messages that have text", () => {
    const messages: CopilotMessage[] = Array.from({ length: 8 }, (_, i) => ({
      id: `m${i}`,
      role: i % 2 === 0 ? "user" : "assistant",
      text: `t${i}`,
    }));
    messages.splice(7, 0, { id: "empty", role: "assistant", text: "" }, { id: "pending", role: "assistant", text: "x", pending: true });
    expect(conversationHistory(messages)).toEqual([
      { role: "user", text: "t2" },
      { role: "assistant", text: "t3" },
      { role: "user", text: "t4" },
      { role: "assistant", text: "t5" },
      { role: "user", text: "t6" },
      { role: "assistant", text: "t7" },
    ]);
  });
});

describe("message ids", () => {
  it("never repeat within the same millisecond", () => {
    const a = newMessageId(1000);
    const b = newMessageId(1000);
    expect(a).toMatch(/^m1000_\d+$/);
    expect(b).not.toBe(a);
  });
});

describe("the help excerpt handed to the assistant", () => {
  it("holds title, route, summary, text blocks, numbered steps and actions, without bold marks, cut to 1,200 characters", () => {
    const article: HelpArticle = {
      slug: "facturi",
      route: "/facturi",
      zone: "vanzari",
      zoneLabel: "Vânzări",
      title: "Facturi",
      summary: "Emiți și urmărești **facturile**.",
      keywords: [],
      status: "complete",
      blocks: [
        { type: "lead", text: "Lista facturilor." },
        { type: "tip", text: "Nu apare." },
        { type: "steps", items: [{ text: "Apasă **Factură nouă**" }, { text: "Alege clientul" }] },
        { type: "actions", items: [{ icon: "x", label: "Trimite", desc: "pe e-mail" }] },
        { type: "paragraph", text: "x".repeat(2000) },
      ],
    };
    const excerpt = helpExcerpt(article);
    expect(excerpt.startsWith(
      "# Facturi (/facturi)\nEmiți și urmărești facturile.\nLista facturilor.\n1. Apasă Factură nouă\n2. Alege clientul\n- Trimite: pe e-mail\nxxx",
    )).toBe(true);
    expect(excerpt).not.toContain("Nu apare.");
    expect(excerpt).toHaveLength(1200);
  });
});

describe("running a proposal through the API object", () => {
  it("refuses an endpoint outside the API base without sending anything", async () => {
    const { assistantApi } = await import("@/lib/api/assistant");
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    try {
      for (const endpoint of ["//evil.example/x", "/../auth/logout", "https://evil.example"]) {
        await expect(assistantApi.execute({ endpoint, payload: {} })).rejects.toThrow(TypeError);
      }
      expect(fetchSpy).not.toHaveBeenCalled();
    } finally {
      fetchSpy.mockRestore();
    }
  });
});
