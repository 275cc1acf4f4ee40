import { ProductionPage } from "@/components/stock/ProductionPage";

export default function Page() {
  return <ProductionPage />;
}
