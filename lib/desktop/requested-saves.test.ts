import { beforeEach, describe, expect, it } from "vitest";
import { lostSavesMessage, noteRequestedSave, requestedSaveNames } from "./requested-saves";

beforeEach(() => sessionStorage.clear());

describe("the word on saves a replaced page never got", () => {
  it.each([
    [1, [], "Fișierul nu a putut fi salvat."],
    [1, ["raport.pdf"], "Fișierul „raport.pdf” nu a putut fi salvat."],
    [2, [], "2 fișiere nu au putut fi salvate."],
    [19, ["a.txt"], "19 fișiere nu au putut fi salvate: „a.txt”."],
    [20, [], "20 de fișiere nu au putut fi salvate."],
    [49, ["a.txt", "b.txt"], "49 de fișiere nu au putut fi salvate: „a.txt”, „b.txt”."],
    [100, [], "100 de fișiere nu au putut fi salvate."],
    [101, [], "101 fișiere nu au putut fi salvate."],
    [112, [], "112 fișiere nu au putut fi salvate."],
    [120, [], "120 de fișiere nu au putut fi salvate."],
  ])("%i lost, named %j", (count, names, expected) => {
    expect(lostSavesMessage(count, names)).toBe(expected);
  });

  it("names the first ten and counts the rest", () => {
    const names = Array.from({ length: 12 }, (_, i) => `f${i}.txt`);
    expect(lostSavesMessage(12, names)).toBe(
      `12 fișiere nu au putut fi salvate: ${names.slice(0, 10).map((n) => `„${n}”`).join(", ")} și încă 2.`,
    );
  });
});

describe("the saves a window's pages asked for", () => {
  it("names each address asked for, in the order asked about, and leaves out those never noted", () => {
    noteRequestedSave("blob:x/1", "unu.pdf");
    noteRequestedSave("blob:x/2", "doi.pdf");
    expect(requestedSaveNames(["blob:x/2", "blob:x/9", "blob:x/1", "blob:x/2"])).toEqual(["doi.pdf", "unu.pdf", "doi.pdf"]);
  });

  it("keeps a few minutes and a few hundred of them, whatever the clock does", () => {
    const t = 1_000_000_000;
    noteRequestedSave("blob:x/old", "vechi.pdf", t);
    noteRequestedSave("blob:x/new", "nou.pdf", t + 11 * 60_000);
    expect(requestedSaveNames(["blob:x/old", "blob:x/new"])).toEqual(["nou.pdf"]);
    // A clock set back a day forgets what it cannot place.
    noteRequestedSave("blob:x/back", "inapoi.pdf", t - 86_400_000);
    expect(requestedSaveNames(["blob:x/new", "blob:x/back"])).toEqual(["inapoi.pdf"]);
    for (let i = 0; i < 600; i++) noteRequestedSave(`blob:x/${i}`, `${i}.txt`, t);
    expect(requestedSaveNames(["blob:x/0", "blob:x/99", "blob:x/100", "blob:x/599"])).toEqual(["100.txt", "599.txt"]);
  });

  it("reads stored text it cannot use as nothing", () => {
    sessionStorage.setItem("lomerp_requested_saves", "{not json");
    expect(requestedSaveNames(["blob:x/1"])).toEqual([]);
    noteRequestedSave("blob:x/1", "unu.pdf");
    expect(requestedSaveNames(["blob:x/1"])).toEqual(["unu.pdf"]);
    sessionStorage.setItem("lomerp_requested_saves", JSON.stringify([["blob:x/1", 5, 0], "x"]));
    expect(requestedSaveNames(["blob:x/1"])).toEqual([]);
  });
});
