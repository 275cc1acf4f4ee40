import { render, screen } from "@testing-library/react";
import { QueryClientProvider, useQuery } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import { createAppQueryClient } from "@/lib/query/query-client";
import { PanelDialog } from "./panel-dialog";
import { ReadGate, NOT_FOUND_TEXT } from "./read-gate";

// The owner looks only at the answer; the gate that reads the failure is drawn once the dialog's code is there.
function History({ read }: { read: () => Promise<string[]> }) {
  const history = useQuery({ queryKey: ["history"], queryFn: read });
  const entries = history.data ?? [];
  return (
    <PanelDialog open onClose={() => undefined} title="Istoric">
      <ReadGate reads={[history]} fallback="Nu s-a putut încărca istoricul.">
        <p>{entries.length} înregistrări</p>
      </ReadGate>
    </PanelDialog>
  );
}

describe("a dialog's read that ends before the dialog's code arrives", () => {
  it.each([
    ["fails", () => Promise.reject(new ApiError(404, null, null)), NOT_FOUND_TEXT],
    ["answers", () => Promise.resolve(["a", "b"]), "2 înregistrări"],
  ])("%s: the dialog shows it once drawn, not its loading line", async (_, read, shown) => {
    render(
      <QueryClientProvider client={createAppQueryClient()}>
        <History read={read} />
      </QueryClientProvider>,
    );
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(screen.queryByText("Se încarcă…")).toBeNull();
  });
});
