import type { ReactNode } from "react";
import { AppLayout } from "@/components/layout/app-layout";
import { EARLY_SEARCH_SCRIPT } from "@/lib/ui/early-search";

export default function SignedInLayout({ children }: { children: ReactNode }) {
  return (
    <>
      {/* Before the markup it serves: a press on what is drawn first is kept until the palette listens. */}
      <script dangerouslySetInnerHTML={{ __html: EARLY_SEARCH_SCRIPT }} />
      <AppLayout>{children}</AppLayout>
    </>
  );
}
