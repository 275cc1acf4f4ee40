import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { agendaApi, type EntitySearchResult } from "@/lib/api/agenda";
import { EntityPicker } from "./EntityPicker";

const found = (label: string, type: EntitySearchResult["entity_type"] = "client"): EntitySearchResult => ({ entity_type: type, entity_id: "1", label, route: "/clienti" });

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const type = (text: string) => fireEvent.change(screen.getByLabelText("Caută înregistrare"), { target: { value: text } });
const wait = async (ms: number) => {
  await act(async () => void vi.advanceTimersByTime(ms));
  // Lets the answered search settle.
  await act(async () => undefined);
};

describe("the record picker", () => {
  let search: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    vi.useFakeTimers();
    search = vi.spyOn(agendaApi, "searchEntities");
  });
  afterEach(() => {
    vi.useRealTimers();
    search.mockRestore();
  });

  it("lists the types in order and searches only from two characters, 300 ms after the last change", async () => {
    search.mockResolvedValue([found("Alfa Distribution SRL")]);
    render(<EntityPicker onPick={() => undefined} />);
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["Client", "Contract", "Ofertă", "Oportunitate", "Factură"]);
    expect(screen.getByPlaceholderText("Caută client...")).toBeInTheDocument();
    type("a");
    await wait(1000);
    expect(search).not.toHaveBeenCalled();
    type("al");
    await wait(299);
    expect(search).not.toHaveBeenCalled();
    await wait(1);
    expect(search).toHaveBeenCalledWith("client", "al");
    expect(screen.getByText("Alfa Distribution SRL")).toBeInTheDocument();
  });

  it("searches again on a type switch and drops an answer that arrives after a change", async () => {
    const first = deferred<EntitySearchResult[]>();
    search.mockReturnValueOnce(first.promise).mockResolvedValueOnce([found("CTR-1", "contract")]);
    render(<EntityPicker onPick={() => undefined} />);
    type(" alfa ");
    await wait(300);
    expect(search).toHaveBeenLastCalledWith("client", "alfa");
    fireEvent.click(screen.getByRole("button", { name: "Contract" }));
    expect(screen.getByPlaceholderText("Caută contract...")).toBeInTheDocument();
    await wait(300);
    expect(search).toHaveBeenLastCalledWith("contract", "alfa");
    expect(screen.getByText("CTR-1")).toBeInTheDocument();
    await act(async () => first.resolve([found("Late client")]));
    expect(screen.queryByText("Late client")).not.toBeInTheDocument();
    expect(screen.getByText("CTR-1")).toBeInTheDocument();
  });

  it("shows no results for a failed search and says so only for an empty answer", async () => {
    search.mockRejectedValueOnce(new Error("down")).mockResolvedValueOnce([]);
    render(<EntityPicker onPick={() => undefined} />);
    type("xy");
    await wait(300);
    await act(async () => undefined);
    expect(screen.queryByText("Niciun rezultat.")).not.toBeInTheDocument();
    expect(screen.queryAllByRole("listitem")).toHaveLength(0);
    type("xyz");
    await wait(300);
    expect(screen.getByText("Niciun rezultat.")).toBeInTheDocument();
  });

  it("hands a pick over and clears the field", async () => {
    search.mockResolvedValue([found("Beta Servicii SRL")]);
    const onPick = vi.fn();
    render(<EntityPicker onPick={onPick} />);
    type("be");
    await wait(300);
    fireEvent.click(screen.getByText("Beta Servicii SRL"));
    expect(onPick).toHaveBeenCalledWith(found("Beta Servicii SRL"));
    expect(screen.getByLabelText("Caută înregistrare")).toHaveValue("");
  });
});
