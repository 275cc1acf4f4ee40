import { render } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { SignedReturnToast } from "./signed-return-toast";

const replace = vi.fn();
const toast = vi.hoisted(() => ({ success: vi.fn(), info: vi.fn(), error: vi.fn() }));
vi.mock("sonner", () => ({ toast }));
vi.mock("next/navigation", () => ({
  useRouter: () => ({ replace, push: vi.fn() }),
  usePathname: () => window.location.pathname,
  useSearchParams: () => new URLSearchParams(window.location.search),
}));

describe("coming back from remote signing", () => {
  beforeEach(() => {
    replace.mockReset();
    toast.success.mockReset();
    toast.info.mockReset();
    toast.error.mockReset();
  });

  it.each([
    ["signed=ok", "success", "Document semnat cu certificatul digital.", "Semnătura a fost aplicată și înregistrată."],
    ["signed=cancelled", "info", "Semnare anulată", "Nu a fost selectat niciun certificat."],
    ["signed=cancelled&msg=Token%20scos", "info", "Semnare anulată", "Token scos"],
    ["signed=failed", "error", "Semnarea nu a putut fi finalizată", "Încearcă din nou sau folosește altă metodă de semnare."],
  ] as const)("?%s shows a %s toast", (query, kind, title, description) => {
    window.history.replaceState(null, "", `/contracte/42?tab=2&${query}`);
    render(<SignedReturnToast />);
    expect(toast[kind]).toHaveBeenCalledWith(title, { description });
    expect(replace).toHaveBeenCalledWith("/contracte/42?tab=2", { scroll: false });
  });

  it("does nothing without the parameter", () => {
    window.history.replaceState(null, "", "/contracte/42?tab=2");
    render(<SignedReturnToast />);
    expect(replace).not.toHaveBeenCalled();
    expect(toast.success).not.toHaveBeenCalled();
  });

  it("tells once when it is mounted again before the address is tidied (the session's company arriving)", () => {
    window.history.replaceState(null, "", "/contracte/7?signed=ok");
    const first = render(<SignedReturnToast />);
    first.unmount();
    render(<SignedReturnToast />);
    expect(toast.success).toHaveBeenCalledTimes(1);
    expect(replace).toHaveBeenLastCalledWith("/contracte/7", { scroll: false });
  });
});
