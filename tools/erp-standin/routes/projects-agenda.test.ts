// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

type Board = { lists: Array<{ id: number; cards: Array<{ id: number; position: number }> }>; labels: unknown[]; members: unknown[] };

describe("stand-in agenda, tickets and record links", () => {
  it("moves a card to a 0-based index and renumbers both lists", async () => {
    expect((await call("POST", "/agenda/cards/3/move", { list_id: 12, position: 0 })).status).toBe(200);
    expect((await call("POST", "/agenda/cards/1/move", { list_id: 12, position: 5 })).status).toBe(200);
    const board = (await call("GET", "/agenda/boards/1")).json as Board;
    const ids = (listId: number) => board.lists.find((l) => l.id === listId)!.cards.map((c) => [c.id, c.position]);
    expect(ids(11)).toEqual([[2, 0]]);
    expect(ids(12)).toEqual([
      [3, 0],
      [1, 1],
    ]);
    expect((await call("POST", "/agenda/cards/1/move", { list_id: 12, position: -1 })).status).toBe(400);
    expect(board.labels).toHaveLength(2);
    expect(board.members).toHaveLength(2);
  });

  it("answers a single card with its lists and keeps link routes inside the client", async () => {
    const card = (await call("GET", "/agenda/cards/1")).json as { checklist: unknown[]; comments: Array<{ author: { name: string } }>; links: unknown[] };
    expect(card.checklist).toHaveLength(2);
    expect(card.comments[0].author.name).toBe("Ionescu Mihai");
    for (const route of ["https://elsewhere.example/x", "//elsewhere.example", "javascript:alert(1)"]) {
      expect((await call("POST", "/agenda/cards/1/links", { entity_type: "client", entity_id: "1", label_snapshot: "Alfa", route })).status).toBe(400);
    }
    expect((await call("POST", "/agenda/cards/1/links", { entity_type: "client", entity_id: "1", label_snapshot: "Alfa", route: "/clienti" })).status).toBe(201);
  });

  it("lists only my tickets for mine=true and threads notes, replies and status changes", async () => {
    const all = (await call("GET", "/tichete")).json as Array<{ id: number }>;
    const mine = (await call("GET", "/tichete?mine=true")).json as Array<{ id: number }>;
    expect(mine.length).toBeLessThan(all.length);
    await call("POST", "/tichete/1/mesaje", { body: "notă", is_internal: true });
    await call("PATCH", "/tichete/1", { status: "resolved" });
    const ticket = (await call("GET", "/tichete/1")).json as { resolution_due: string | null; sla_breached: boolean; messages: Array<{ author: unknown; is_internal: boolean; body: string }> };
    expect(ticket.messages.slice(-2).map((m) => [m.body, m.is_internal, m.author === null])).toEqual([
      ["notă", true, false],
      ["Status schimbat în resolved.", true, true],
    ]);
    expect(ticket).toMatchObject({ resolution_due: null, sla_breached: false });
  });

  it("answers related records with removable links only for manual ones", async () => {
    const groups = (await call("GET", "/legaturi/project/1/related")).json as Array<{ type: string; items: Array<{ link_id?: number }> }>;
    const deal = groups.find((g) => g.type === "opportunity")!.items[0];
    expect(deal.link_id).toBeUndefined();
    const invoice = groups.find((g) => g.type === "invoice")!.items[0];
    expect((await call("DELETE", `/legaturi/${invoice.link_id}`)).status).toBe(204);
    expect((await call("DELETE", "/legaturi/1")).status).toBe(400);
    const events = (await call("GET", "/legaturi/project/1/timeline?limit=1")).json as Array<{ action: string }>;
    expect(events).toEqual([expect.objectContaining({ action: "entity.unlink" })]);
    expect((await call("GET", "/legaturi/mystery/1/related")).status).toBe(400);
  });
});
