import { Suspense } from "react";
import { NirPage } from "@/components/purchases/NirPage";

export default function Page() {
  return (
    <Suspense>
      <NirPage />
    </Suspense>
  );
}
