import { CarServicePage } from "@/components/operations/CarServicePage";

export default function Page() {
  return <CarServicePage />;
}
