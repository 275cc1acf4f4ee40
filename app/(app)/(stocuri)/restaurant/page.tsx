import { RestaurantPage } from "@/components/operations/RestaurantPage";

export default function Page() {
  return <RestaurantPage />;
}
