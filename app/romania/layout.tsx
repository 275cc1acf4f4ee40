import type { ReactNode } from "react";
import { TollShopLayout } from "@/components/tollshop/TollShopLayout";

export default function Layout({ children }: { children: ReactNode }) {
  return <TollShopLayout>{children}</TollShopLayout>;
}
