import { describe, expect, it } from "vitest";
import type { AgendaCard } from "@/lib/api/agenda";
import { avatarColor, avatarInitials, avatarStack, cardShown, dragOver, dropIndex, dropMove, dueTone, noFilters, wipBadge, type LocalList } from "./kanban";

const card = (id: number, list: number, fields: Partial<AgendaCard> = {}): AgendaCard => ({
  id, board_id: 1, list_id: list, position: 0, title: `Card ${id}`, priority: "", due_date: null, is_done: false, ...fields,
});
const list = (id: number, cards: AgendaCard[]): LocalList => ({ id, name: `L${id}`, position: id, is_done_list: false, wip_limit: null, cards });

describe("the WIP badge", () => {
  it.each<[number, number | null, string, boolean]>([
    [4, 3, "4/3", true],
    [3, 3, "3/3", false],
    [4, 0, "4", false],
    [4, null, "4", false],
    [0, 5, "0/5", false],
  ])("%i cards, limit %s → %s", (n, limit, text, over) => expect(wipBadge(n, limit)).toEqual({ text, over }));
});

describe("avatars", () => {
  it.each([
    [0, "bg-rose-500"],
    [13, "bg-lime-500"],
    [-13, "bg-lime-500"],
    [29, "bg-fuchsia-500"],
  ])("user %i → %s", (id, colour) => expect(avatarColor(id)).toBe(colour));
  it("initials are the first two characters", () => {
    expect(avatarInitials("ana pop")).toBe("AN");
    expect(avatarInitials("")).toBe("");
  });
  it("a stack keeps the rest as a count", () => expect(avatarStack([1, 2, 3, 4, 5], 3)).toEqual({ shown: [1, 2, 3], rest: 2 }));
});

describe("filters", () => {
  const c = card(1, 1, { title: "Sună Clientul", is_done: true, assignees: [{ id: 2, name: "Ana", initials: "AN" }], labels: [{ id: 7, name: "x", color: "#f00" }] });
  it.each([
    [{ search: "client" }, true],
    [{ search: "oferta" }, false],
    [{ memberId: 2 }, true],
    [{ memberId: 3 }, false],
    [{ labelId: 7 }, true],
    [{ labelId: 8 }, false],
    [{ hideDone: true }, false],
  ])("%o → %s", (f, shown) => expect(cardShown(c, { ...noFilters, ...f })).toBe(shown));
});

describe("the drop", () => {
  const a = card(1, 10);
  const b = card(2, 10);
  const c3 = card(3, 10);
  it("onto an empty list: its only card, position 0", () => {
    const lists = [list(10, [a, b]), list(20, [])];
    const over = dragOver(lists, 1, "list:20")!;
    const drop = dropMove(over, 1, "list:20")!;
    expect(drop.move).toEqual({ list_id: 20, position: 0 });
    expect(drop.lists[1].cards.map((x) => x.id)).toEqual([1]);
    expect(drop.lists[1].cards[0].list_id).toBe(20);
  });
  it("onto its own list header: last", () => {
    const drop = dropMove([list(10, [a, b, c3])], 1, "list:10")!;
    expect(drop.move).toEqual({ list_id: 10, position: 2 });
    expect(drop.lists[0].cards.map((x) => x.id)).toEqual([2, 3, 1]);
  });
  it("onto a hovered card: that card's index", () => {
    const drop = dropMove([list(10, [a, b, c3])], 3, "1")!;
    expect(drop.move).toEqual({ list_id: 10, position: 0 });
    expect(drop.lists[0].cards.map((x) => x.id)).toEqual([3, 1, 2]);
  });
  it("a hovered card not found in the list counts as the last index", () => {
    expect(dropIndex(list(20, [a, b, c3]), "99")).toBe(2);
    expect(dropIndex(list(20, []), "list:20")).toBe(0);
  });
  it("hidden cards still count in the position", () => {
    // The search hides card 1; the move still counts it.
    const drop = dropMove([list(10, [a, b]), list(20, [card(4, 20), card(5, 20)])], 1, "5")!;
    expect(drop.move).toEqual({ list_id: 20, position: 1 });
  });
  it("outside every target sends nothing", () => {
    expect(dropMove([list(10, [a])], 1, null)).toBeNull();
    expect(dropMove([list(10, [a])], 1, "list:99")).toBeNull();
  });
});

describe("due date colour", () => {
  it.each([
    ["2026-12-17", "red"],
    ["2026-12-18", "amber"],
    ["2026-12-19", "grey"],
  ])("%s → %s", (due, tone) => expect(dueTone(due, "2026-12-18")).toBe(tone));
});
