import { Suspense } from "react";
import { DocviaAccessPage } from "@/components/docvia/DocviaAccessPage";

// Exported once under "_"; the local server serves it for every link token.
export function generateStaticParams() {
  return [{ token: "_" }];
}

export default function Page() {
  return (
    <Suspense>
      <DocviaAccessPage />
    </Suspense>
  );
}
