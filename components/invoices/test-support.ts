// Test equipment of the invoice pages: toasts as spies, including the progress toast.
import { vi } from "vitest";
import { toasts } from "@/components/auth/test-support";

export const loadingToast = vi.fn(() => "progress-toast");

/** Module factory for vi.mock("sonner"). */
export const invoiceSonnerMock = () => ({
  toast: Object.assign(vi.fn(), toasts, { loading: loadingToast }),
  Toaster: () => null,
});
